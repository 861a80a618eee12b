#include "controls/BotPlayer.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterMotor.h"
#include "character/JetPack.h"
#include "controls/BotArsenal.h"
#include "controls/GameInputController.h"
#include "core/CameraMode.h"
#include "core/IHostileCreature.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "hud/MyKillerWindow.h"
#include "match/ArenaScript.h"
#include "match/Flag.h"
#include "match/FlagPoint.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "sandbox/InventaryWidget.h"
#include "sandbox/PlayerInventaryManager.h"
#include "vehicles/CarController.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace controls {

using character::CharacterMotor;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Height of the eyes above the character's feet.
constexpr float EYE_HEIGHT = 1.4f;
// It aims at the enemy's chest: from its eyes, the shots from its gun rise or fall onto the body
// or the head at every range it fires at.
constexpr float CHEST_HEIGHT = 1;
// Height of the knee feeler: low enough to feel what can be jumped onto.
constexpr float KNEE_HEIGHT = 0.35f;
// The aim point lies this far from the eyes, as the third-person camera's does.
constexpr float AIM_DISTANCE = 10;
// Seconds between two look-ups of the path to a goal that may move.
constexpr double GOAL_PATH_INTERVAL = 0.5;
// Horizontal reach from a flag within which a character touches it.
constexpr float FLAG_REACH = 1;
// Surfaces whose normal points up more than this are walked up, not walked around.
constexpr float WALKABLE_NORMAL_Y = 0.6f;
constexpr double TARGET_CHECK_INTERVAL = 0.4;
// Another enemy takes over the chase only when it is this much nearer than the one chased.
constexpr float SWITCH_TARGET_SHARE = 0.7f;
// Holding the jump button this long starts the jetpack; at once when already in the air this long.
constexpr double JETPACK_HOLD = 0.3;
constexpr float AIRBORNE_FOR_JETPACK = 0.12f;
constexpr double JUMP_INTERVAL = 0.6;
constexpr double DETOUR_SECONDS = 0.7;
// A wall this near a shoulder (45 degrees off the way) makes it bear away by BEAR_AWAY degrees.
constexpr float SHOULDER_DISTANCE = 0.9f;
constexpr float BEAR_AWAY = 30;
// After turning its strafe round at a wall it keeps the new side this long.
constexpr double STRAFE_HOLD = 1;
// A detour starting this soon after the last one turns to the same side, so that the bot follows a
// long wall instead of swinging from one side to the other.
constexpr double SIDE_MEMORY = 2;
// It keeps looking the way it throws this long after letting go of the throw key.
constexpr double THROW_LOOK_AFTER = 0.2;
// How far ahead it looks for the ground.
constexpr float LEDGE_PROBE = 1;
// The playable ground of every map lies at y = 0; what is lower than this under it (lava, a pit, the
// hidden room) is no place to step or fly down to. Higher ground may be jumped down from.
constexpr float LOWEST_SAFE_GROUND = -0.5f;
constexpr float GROUND_PROBE = 60;
// Flying over unsafe ground it keeps the jetpack running this much longer at a time.
constexpr double FLIGHT_EXTENSION = 0.2;
// Stuck this many times in a row on one waypoint, it gives the waypoint up.
constexpr int STUCK_LIMIT = 3;
// Found stuck it walks backwards this long: a character turns to its aim only while it moves, so
// pressed against a wall it would go on facing it.
constexpr double BACK_OFF_SECONDS = 0.3;
// A step longer than this in one frame is a teleport (respawn, pause), not a walk.
constexpr float TELEPORT_STEP = 3;
// Free height above its head it wants before a take-off.
constexpr float HEADROOM = 4;
// Fuel it keeps back: no take-off below this.
constexpr float MIN_FUEL = 1;
constexpr float WAYPOINT_SCATTER = 4;
// Without an arena it wanders this far from where it stands.
constexpr float WANDER_RADIUS = 20;
constexpr float NAVMESH_SAMPLE_DISTANCE = 5;
// The throw animation's length: the grenade leaves the wing halfway through.
constexpr double THROW_SECONDS = 0.8;
constexpr double PICKUP_CHECK_INTERVAL = 0.5;
// A pickup that goes away while it is this near (horizontally) was taken by the character.
constexpr float PICKUP_TAKEN_DISTANCE = 2;
// Below this share of its clip it wants ammo.
constexpr float SHORT_OF_AMMO = 0.5f;
// Within this (horizontally) of the car it walks to it goes straight on.
constexpr float CAR_WALK_IN = 5;
// At the wheel, an enemy that a blow of the car would finish counts as this many times nearer.
constexpr float HURT_ENEMY_PULL = 3;
// An enemy this near (horizontally) to the driver of a fast car has been run over.
constexpr float RUN_OVER_REACH = 2.5f;
// Seconds between two presses of the board or leave button.
constexpr double CAR_BUTTON_INTERVAL = 1;
// Seconds between two choices of the weapon in hand.
constexpr double WEAPON_CHECK_INTERVAL = 1;
// With a close-range weapon in hand it runs in to this share of the weapon's reach.
constexpr float CLOSE_IN_SHARE = 0.6f;
constexpr const char* PICKUP_TAGS[] = {"Life",         "Ammo",           "LootGun", "Grenade",
                                       "SmokeGrenade", "MolotovGrenade", "JetPack"};

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

Vec3 Turned(const Vec3& heading, float degrees) {
  return Flat(Quat::AngleAxis(degrees, Vec3::Up()) * heading).Normalized();
}

}  // namespace

void BotPlayer::Awake() {
  matchFinished_ = match::GameController::MatchFinidhed(world()).Subscribe([this] {
    playAgainAt_ = world().time().time + world().random().Range(minPlayAgainDelay, maxPlayAgainDelay);
    // The end of the match closes an open death window, which respawns.
    respawnAt_.reset();
  });
  ourPlayerKilled_ = match::GameController::OurPlayerKilled(world()).Subscribe([this] {
    const core::GameMode mode = net::MultiplayerController::gameType(world());
    if (mode == core::GameMode::BattleRoyalePvP || mode == core::GameMode::BattleRoyaleTeams) return;
    respawnAt_ = world().time().time + world().random().Range(minRespawnDelay, maxRespawnDelay);
  });
}

GameInputController& BotPlayer::Buttons() const {
  return *GameInputController::instance(world());
}

void BotPlayer::Update() {
  match::GameController* controller = match::GameController::instance(world());
  CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  if (!player || !GameInputController::instance(world())) {
    player_ = nullptr;
    return;
  }
  if (player_.Get() != player) Begin(*player);
  auto* ridden = dynamic_cast<vehicles::CarController*>(player->RiddenVehicle());
  if (driving_ && !ridden) GotOffCar();
  RespawnWhenDue(*player);
  if (player->isPaused) {
    Release();
    PlayAgainWhenDue(*controller);
    return;
  }
  if (!player->IsAlive()) {
    Release();
    return;
  }

  const Vec3 position = player->transform().position();
  const float step = Flat(position - lastPosition_).Magnitude();
  if (step < TELEPORT_STEP) {
    stats_.distance += step;
    stuckCheckPath_ += step;
  }
  lastPosition_ = position;
  if (ridden) {
    DriveCar(*controller, *player, *ridden);
    return;
  }

  const double now = world().time().time;
  if (now >= nextStrafeChange_) {
    strafeSign_ = world().random().Value() < 0.5f ? -1.0f : 1.0f;
    nextStrafeChange_ = now + world().random().Range(0.8f, 2.0f);
  }
  UpdateTarget(*controller, *player);
  UpdatePickup(*player);
  bool carrying = false;
  const std::optional<Vec3> objective = FlagObjective(*player, carrying);
  const bool fetching = pickup_ && !carrying && ((!target_ && !creature_) || PickupComesFirst(*player));
  CharacterMotor* enemy = fetching ? nullptr : target_.Get();
  const core::IHostileCreature* creature = fetching ? nullptr : this->creature();
  std::optional<Vec3> enemyAt, aimAt;
  if (enemy) {
    enemyAt = enemy->transform().position();
    aimAt = *enemyAt + Vec3(0, CHEST_HEIGHT, 0);
  } else if (creature) {
    enemyAt = creature_->transform().position();
    aimAt = creature->AimPoint();
  }
  const bool forTheFlag =
      objective && (carrying || !enemyAt || Flat(*enemyAt - position).Magnitude() > closeDistance);
  Steering steering = fetching     ? WalkTo(*player, pickup_->transform().position())
                      : forTheFlag ? GoFor(*player, *objective)
                      : enemyAt    ? Chase(*player, *enemyAt, *aimAt)
                                   : Roam(*player);
  // Far from where it heads, it may take a car.
  const bool sandbox = net::MultiplayerController::gameType(world()) == core::GameMode::Sandbox;
  const std::optional<Vec3> heading = enemyAt ? enemyAt : waypoint_;
  if (!fetching && !forTheFlag && !sandbox && heading) {
    UpdateCarChoice(*player, Flat(*heading - position).Magnitude());
  } else if (car_) {
    driver_.Release(world(), nullptr, false);
    car_ = nullptr;
  }
  if (car_) WalkToCar(*player, steering);
  // The last steps into a flag go straight on: its pole is no wall to walk round; nor is the car
  // walked to.
  const bool intoTheFlag = forTheFlag && Flat(*objective - position).Magnitude() < probeDistance + FLAG_REACH;
  const bool intoTheCar = car_ && Flat(car_->transform().position() - position).Magnitude() < CAR_WALK_IN;
  if (!intoTheFlag && !intoTheCar) AvoidWalls(*player, steering);
  KeepOverSafeGround(*player, steering);
  CheckStuck(*player, steering);
  if (now < backOffUntil_) steering.input = Vec2(0, -1);

  // On its way to a flag it keeps its feet on the ground.
  if (!target_ && !creature_ && !forTheFlag && player->IsGrounded() && CanTakeOff(*player) &&
      world().random().Value() < jetpackChance * world().time().deltaTime) {
    HoldJump(*player, world().random().Range(minFlight, maxFlight));
  }
  UpdateJumpHold(*player);
  UpdateGrenades(*player, enemy);
  if (now < throwUntil_) {
    steering.input = Vec2(0, 0);
    if (const CharacterMotor* thrownAt = throwTarget_.Get()) {
      steering.lookAt = thrownAt->transform().position() + Vec3(0, CHEST_HEIGHT, 0);
    }
  }
  UpdateWeapon(*player, enemyAt ? std::optional<float>(Flat(*enemyAt - position).Magnitude()) : std::nullopt);
  UpdateFire(*player, now < throwUntil_ ? std::nullopt : enemyAt);
  UpdateBuilding(*player, steering);

  Buttons().SetDelta(steering.input);
  const Vec3 eye = position + Vec3(0, EYE_HEIGHT, 0);
  Vec3 view = steering.lookAt - eye;
  if (view.SqrMagnitude() < 1e-6f) view = steering.heading;
  player->SetTargetAndLookPoint(eye + view.Normalized() * AIM_DISTANCE, core::CamMode::TPSnormal);
}

void BotPlayer::OnDisable() {
  if (GameInputController::instance(world())) Release();
}

void BotPlayer::Begin(CharacterMotor& player) {
  if (driving_) GotOffCar();
  player_ = &player;
  DropPlans();
  firing_ = false;
  respawnAt_.reset();
  lastSeen_.reset();
  jumpHeldSince_.reset();
  flying_ = false;
  lastSafeGround_.reset();
  wallMask_ = engine::LayerMask::All().Without(player.gameObject().layer());
  lastPosition_ = player.transform().position();
  stuckCheckPath_ = 0;
  stuckCheckAt_ = world().time().time + stuckSeconds;
  stuckInARow_ = 0;
}

void BotPlayer::Release() {
  driver_.Release(world(), nullptr, false);
  ReleaseWeaponKey();
  Buttons().SetDelta(Vec2(0, 0));
  ReleaseFire();
  ReleaseBuildKeys();
  if (jumpHeldSince_) {
    jumpHeldSince_.reset();
    Buttons().OnJumpBtnUp();
    flying_ = false;
  }
  DropPlans();
}

void BotPlayer::DropPlans() {
  target_ = nullptr;
  creature_ = nullptr;
  throwUntil_ = 0;
  pickup_ = nullptr;
  pickupAt_.reset();
  waypoint_.reset();
  path_.clear();
  car_ = nullptr;
}

void BotPlayer::PlayAgainWhenDue(match::GameController& controller) {
  if (!playAgainAt_ || world().time().time < *playAgainAt_) return;
  playAgainAt_.reset();
  ++stats_.playAgains;
  controller.OnClickPlayAgain();
}

void BotPlayer::RespawnWhenDue(CharacterMotor& player) {
  if (!respawnAt_ || world().time().time < *respawnAt_ || player.IsAlive()) return;
  const hud::MyKillerWindow* window = hud::MyKillerWindow::instance(world());
  // Refused while the window's countdown runs: pressed again next frame.
  if (!window || !window->continueBtn || !world().Get<engine::Ui>().Click(window->continueBtn->gameObject()))
    return;
  respawnAt_.reset();
  ++stats_.respawns;
}

// ---- Enemies ----

void BotPlayer::UpdateTarget(match::GameController& controller, CharacterMotor& player) {
  const double now = world().time().time;
  if (now < nextTargetCheck_) return;
  nextTargetCheck_ = now + TARGET_CHECK_INTERVAL;
  CharacterMotor* previous = target_.Get();
  const engine::Component* previousCreature = creature_.Get();
  CharacterMotor* nearest = nullptr;
  engine::Component* nearestCreature = nullptr;
  // Distances weighed in favour of the enemy already chased.
  float nearestDistance = 0;
  const Vec3 position = player.transform().position();
  for (const engine::Ref<CharacterMotor>& entry : controller.Players) {
    CharacterMotor* other = entry.Get();
    if (!other || !IsEnemy(player, *other)) continue;
    const float distance = Vec3::Distance(position, other->transform().position());
    const float weighed = other == previous ? distance : distance / SWITCH_TARGET_SHARE;
    if (distance <= sightDistance && (!nearest || weighed < nearestDistance) &&
        CanSee(player, other->transform().position() + Vec3(0, EYE_HEIGHT, 0))) {
      nearest = other;
      nearestDistance = weighed;
    }
  }
  for (core::IHostileCreature* creature : world().FindObjectsOfType<core::IHostileCreature>()) {
    auto* component = dynamic_cast<engine::Component*>(creature);
    if (!component || !creature->IsAlive()) continue;
    const Vec3 at = creature->AimPoint();
    const float distance = Vec3::Distance(position, at);
    const float weighed = component == previousCreature ? distance : distance / SWITCH_TARGET_SHARE;
    const bool first = !nearest && !nearestCreature;
    if (distance <= sightDistance && (first || weighed < nearestDistance) && CanSee(player, at, component)) {
      nearest = nullptr;
      nearestCreature = component;
      nearestDistance = weighed;
    }
  }
  const bool found = nearest || nearestCreature;
  if (found && (nearest != previous || nearestCreature != previousCreature)) ++stats_.chases;
  if (!found && (previous || previousCreature)) {
    // Lost from sight: run to where it was last seen.
    waypoint_ = lastSeen_;
    waypointSince_ = now;
    path_.clear();
  }
  target_ = nearest;
  creature_ = nearestCreature;
  if (nearest) lastSeen_ = nearest->transform().position();
  if (nearestCreature) lastSeen_ = nearestCreature->transform().position();
}

bool BotPlayer::IsEnemy(const CharacterMotor& player, const CharacterMotor& other) const {
  const core::GameMode mode = net::MultiplayerController::gameType(world());
  const bool together = mode == core::GameMode::ZombieSurvival || mode == core::GameMode::Sandbox;
  if (together || &other == &player || !other.IsAlive() || other.isPaused) return false;
  return player.myTeam == core::TeamID::None || other.myTeam != player.myTeam;
}

core::IHostileCreature* BotPlayer::creature() const {
  return dynamic_cast<core::IHostileCreature*>(creature_.Get());
}

bool BotPlayer::CanSee(const CharacterMotor& player, const Vec3& point,
                       const engine::Component* looked) const {
  const Vec3 eye = player.transform().position() + Vec3(0, EYE_HEIGHT, 0);
  const auto hit =
      world().Get<engine::Physics>().Linecast(eye, point, wallMask_, engine::QueryTriggers::Ignore);
  if (!hit) return true;
  if (!looked) return false;
  for (const engine::Transform* part = hit->transform; part; part = part->parent()) {
    if (part == &looked->transform()) return true;
  }
  return false;
}

BotPlayer::Steering BotPlayer::Chase(const CharacterMotor& player, const Vec3& enemyPosition,
                                     const Vec3& aimAt) {
  const Vec3 position = player.transform().position();
  const Vec3 towards = Flat(enemyPosition - position);
  const float distance = towards.Magnitude();
  Steering steering;
  steering.heading = distance > 1e-3f ? towards / distance : player.transform().forward();
  steering.lookAt = aimAt;
  // A melee weapon or a flame thrower has to get near.
  const auto* manager = player.GetComponent<weapons::PlayerWeaponManager>();
  const weapons::BaseWeaponScript* weapon = manager ? manager->CurrentWeapon : nullptr;
  const float close =
      weapon ? std::min(closeDistance, BotArsenal::ReachOf(*weapon).max * CLOSE_IN_SHARE) : closeDistance;
  if (distance < close) {
    steering.input = Vec2(strafeSign_, 0);
  } else if (distance < zigZagDistance) {
    steering.input = Vec2(strafeSign_, 1);
  } else {
    steering.input = Vec2(0, 1);
  }
  return steering;
}

// ---- Capture the flag ----

std::optional<Vec3> BotPlayer::FlagObjective(const CharacterMotor& player, bool& carrying) const {
  carrying = false;
  if (net::MultiplayerController::gameType(world()) != core::GameMode::CaptureFlag) return std::nullopt;
  std::optional<Vec3> ownFlagAway, enemyFlag;
  for (const match::Flag* flag : world().FindObjectsOfType<match::Flag>()) {
    const CharacterMotor* carrier = flag->IsCarried() ? flag->myOwner.Get() : nullptr;
    if (carrier == &player) carrying = true;
    if (carrier) continue;
    if (flag->myTeam == player.myTeam) {
      if (!flag->isOnBase) ownFlagAway = flag->transform().position();
    } else {
      enemyFlag = flag->transform().position();
    }
  }
  if (carrying) {
    for (const match::FlagPoint* point : world().FindObjectsOfType<match::FlagPoint>()) {
      if (point->team == player.myTeam && point->gameObject().CompareTag(match::FlagPoint::FLAG_POINT_TAG)) {
        return point->transform().position();
      }
    }
    return std::nullopt;
  }
  return ownFlagAway ? ownFlagAway : enemyFlag;
}

BotPlayer::Steering BotPlayer::GoFor(const CharacterMotor& player, const Vec3& goal) {
  const double now = world().time().time;
  const Vec3 position = player.transform().position();
  if (now >= nextGoalPath_) {
    nextGoalPath_ = now + GOAL_PATH_INTERVAL;
    goalPath_.clear();
    goalPathIndex_ = 0;
    engine::NavMesh& navMesh = world().Get<engine::NavMesh>();
    if (const auto onMesh = navMesh.SamplePosition(goal, NAVMESH_SAMPLE_DISTANCE)) {
      goalPath_ = navMesh.CalculatePath(position, *onMesh);
    }
  }
  while (goalPathIndex_ + 1 < goalPath_.size() &&
         Flat(goalPath_[goalPathIndex_] - position).Magnitude() < waypointReach) {
    ++goalPathIndex_;
  }
  // The path's last corner is the goal taken to the mesh: the last steps go to the goal itself.
  const bool onPath = goalPathIndex_ + 1 < goalPath_.size();
  return WalkTo(player, onPath ? goalPath_[goalPathIndex_] : goal);
}

// ---- Roaming ----

BotPlayer::Steering BotPlayer::Roam(CharacterMotor& player) {
  return WalkTo(player, RoamGoal(player, waypointReach));
}

Vec3 BotPlayer::RoamGoal(CharacterMotor& player, float reach) {
  const double now = world().time().time;
  const Vec3 position = player.transform().position();
  if (waypoint_ && now - waypointSince_ > waypointPatience) waypoint_.reset();
  if (waypoint_ && Flat(*waypoint_ - position).Magnitude() < reach) {
    ++stats_.waypointsReached;
    waypoint_.reset();
  }
  if (!waypoint_) ChooseWaypoint(player);

  Vec3 goal = waypoint_.value_or(position + player.transform().forward());
  while (pathIndex_ < path_.size() && Flat(path_[pathIndex_] - position).Magnitude() < reach) ++pathIndex_;
  if (pathIndex_ < path_.size()) goal = path_[pathIndex_];
  return goal;
}

// ---- Cars ----

void BotPlayer::UpdateCarChoice(const CharacterMotor& player, float distance) {
  const double now = world().time().time;
  if (vehicles::CarController* chosen = car_.Get()) {
    const bool ours = chosen->SeatHolder() == player.ViewId();
    if ((!chosen->AreFreeForSitting() && !ours) || now - carSince_ > boardPatience) {
      driver_.Release(world(), chosen, true);
      car_ = nullptr;
    }
    return;
  }
  if (distance <= farTargetDistance || now < nextCarCheck_) return;
  nextCarCheck_ = now + TARGET_CHECK_INTERVAL;
  car_ = driver_.FindCar(world(), player, carReach, leaveCarHpShare);
  carSince_ = now;
}

void BotPlayer::WalkToCar(const CharacterMotor& player, Steering& steering) {
  vehicles::CarController& car = *car_;
  steering = WalkTo(player, car.transform().position());
  const double now = world().time().time;
  const bool offered = player.myCar.Get() == static_cast<character::IPlayerSittableVehicle*>(&car);
  if (!offered || now < nextCarButton_) return;
  // The master client's answer takes a round trip: pressed again only if it did not come.
  nextCarButton_ = now + CAR_BUTTON_INTERVAL;
  Buttons().EnterCarBtnClick();
}

void BotPlayer::DriveCar(match::GameController& controller, CharacterMotor& player,
                         vehicles::CarController& car) {
  const double now = world().time().time;
  if (!driving_) {
    // Seated: the on-foot controls go.
    Release();
    driving_ = true;
    ++stats_.boardings;
  }
  car_ = &car;
  if (car.hp() < leaveCarHpShare * car.maxHP || driver_.GaveUp()) {
    driver_.Stop(world());
    if (now < nextCarButton_) return;
    nextCarButton_ = now + CAR_BUTTON_INTERVAL;
    Buttons().LeaveCarBtnClick();
    return;
  }
  // The nearest enemy about that this car has not run over yet, to run it over, one that a blow of the
  // car would finish counting as HURT_ENEMY_PULL times nearer; the waypoints otherwise.
  CharacterMotor* enemy = nullptr;
  float nearest = sightDistance;
  const Vec3 position = player.transform().position();
  for (const engine::Ref<CharacterMotor>& entry : controller.Players) {
    CharacterMotor* other = entry.Get();
    if (!other || !IsEnemy(player, *other)) continue;
    if (std::find(runOver_.begin(), runOver_.end(), other) != runOver_.end()) continue;
    float distance = Flat(other->transform().position() - position).Magnitude();
    if (other->HP() <= vehicles::CarController::RUN_OVER_DAMAGE) distance /= HURT_ENEMY_PULL;
    if (distance < nearest) {
      enemy = other;
      nearest = distance;
    }
  }
  if (enemy && enemy != target_.Get()) ++stats_.chases;
  target_ = enemy;
  driver_.Drive(world(), car, enemy ? enemy->transform().position() : RoamGoal(player, carWaypointReach));
  // A car hits a character once: one it went through at speed is left alone for the rest of the ride.
  if (enemy && Flat(enemy->transform().position() - position).Magnitude() < RUN_OVER_REACH &&
      car.CurrentSpeedSqr() >= vehicles::CarController::RUN_OVER_SPEED_SQR) {
    runOver_.push_back(enemy);
  }
}

void BotPlayer::GotOffCar() {
  // Damaged or stuck: not that car again for a while.
  driver_.Release(world(), car_.Get(), true);
  car_ = nullptr;
  driving_ = false;
  target_ = nullptr;
  runOver_.clear();
  ++stats_.carsLeft;
}

BotPlayer::Steering BotPlayer::WalkTo(const CharacterMotor& player, const Vec3& goal) const {
  const Vec3 position = player.transform().position();
  Steering steering;
  const Vec3 towards = Flat(goal - position);
  steering.heading =
      towards.SqrMagnitude() > 1e-6f ? towards.Normalized() : Flat(player.transform().forward());
  steering.input = Vec2(0, 1);
  steering.lookAt = position + Vec3(0, EYE_HEIGHT, 0) + steering.heading;
  return steering;
}

void BotPlayer::ChooseWaypoint(const CharacterMotor& player) {
  engine::Random& random = world().random();
  const Vec3 position = player.transform().position();
  std::vector<const engine::Transform*> points;
  const match::ArenaScript* arena = match::ArenaScript::instance(world());
  if (arena) {
    for (const auto* list : {&arena->RespawnPoints, &arena->TeanARespawnPoints, &arena->TeanBRespawnPoints}) {
      points.insert(points.end(), list->begin(), list->end());
    }
    if (const engine::Transform* bonus = arena->BonusPointsContainer) {
      for (size_t i = 0; i < bonus->childCount(); ++i) points.push_back(bonus->GetChild(i));
    }
  }
  Vec3 chosen;
  if (points.empty()) {
    const Vec2 offset = random.InsideUnitCircle() * WANDER_RADIUS;
    chosen = position + Vec3(offset.x, 0, offset.y);
  } else {
    const Vec2 offset = random.InsideUnitCircle() * WAYPOINT_SCATTER;
    chosen =
        points[random.Range(0, static_cast<int>(points.size()))]->position() + Vec3(offset.x, 0, offset.y);
  }
  waypoint_ = chosen;
  waypointSince_ = world().time().time;
  path_.clear();
  pathIndex_ = 0;
  stuckInARow_ = 0;
  if (!arena || !arena->isNavMeshArena) return;
  engine::NavMesh& navMesh = world().Get<engine::NavMesh>();
  if (const auto onMesh = navMesh.SamplePosition(chosen, NAVMESH_SAMPLE_DISTANCE)) {
    waypoint_ = *onMesh;
    path_ = navMesh.CalculatePath(position, *onMesh);
  }
}

// ---- Walls ----

float BotPlayer::FreeLength(const CharacterMotor& player, const Vec3& direction, float height,
                            float distance) const {
  const Vec3 origin = player.transform().position() + Vec3(0, height, 0);
  const auto hit = world().Get<engine::Physics>().Raycast(origin, direction, distance, wallMask_,
                                                          engine::QueryTriggers::Ignore);
  if (!hit || hit->normal.y > WALKABLE_NORMAL_Y) return distance;
  return hit->distance;
}

bool BotPlayer::SafeGroundBelow(const Vec3& point) const {
  const auto hit = world().Get<engine::Physics>().Raycast(point, Vec3::Down(), GROUND_PROBE, wallMask_,
                                                          engine::QueryTriggers::Ignore);
  return hit && hit->point.y > LOWEST_SAFE_GROUND;
}

bool BotPlayer::Blocked(const CharacterMotor& player, const Vec3& direction) const {
  if (FreeLength(player, direction, stepUpHeight, probeDistance) < probeDistance) return true;
  // In the air (a jump, a flight) there is no ledge to keep back from, and down there any way is
  // as good as another.
  const Vec3 position = player.transform().position();
  if (!player.IsGrounded() || player.isJetFlying || position.y < LOWEST_SAFE_GROUND) return false;
  return !SafeGroundBelow(position + direction * LEDGE_PROBE + Vec3(0, KNEE_HEIGHT, 0));
}

void BotPlayer::KeepOverSafeGround(CharacterMotor& player, Steering& steering) {
  const Vec3 position = player.transform().position();
  if (player.IsGrounded()) {
    if (position.y > LOWEST_SAFE_GROUND) lastSafeGround_ = position;
    return;
  }
  if (!lastSafeGround_ || SafeGroundBelow(position)) return;
  // Over lava or a pit: back to where it last stood, on the jetpack as long as it can.
  const Vec3 back = Flat(*lastSafeGround_ - position);
  if (back.SqrMagnitude() > 1e-6f) steering.heading = back.Normalized();
  steering.input = Vec2(0, 1);
  steering.lookAt = position + Vec3(0, EYE_HEIGHT, 0) + steering.heading;
  if (flying_) jumpReleaseAt_ = std::max(jumpReleaseAt_, world().time().time + FLIGHT_EXTENSION);
}

Vec3 BotPlayer::MoveDirection(const CharacterMotor& player, const Steering& steering) const {
  Vec3 facing = Flat(steering.lookAt - player.transform().position());
  facing = facing.SqrMagnitude() > 1e-6f ? facing.Normalized() : steering.heading;
  const Vec3 moving = Turned(facing, 90) * steering.input.x + facing * steering.input.y;
  return moving.SqrMagnitude() > 1e-6f ? moving.Normalized() : facing;
}

void BotPlayer::TakeDetour(const CharacterMotor& player, Steering& steering) const {
  steering.heading = detourHeading_;
  steering.input = Vec2(0, 1);
  steering.lookAt = player.transform().position() + Vec3(0, EYE_HEIGHT, 0) + detourHeading_;
}

void BotPlayer::AvoidWalls(CharacterMotor& player, Steering& steering) {
  const double now = world().time().time;
  if (now < detourUntil_) TakeDetour(player, steering);
  Vec3 moving = MoveDirection(player, steering);
  if (steering.input.x != 0 && Blocked(player, moving)) {
    // Strafing into a wall or off a ledge: the other way round.
    strafeSign_ = -strafeSign_;
    steering.input.x = -steering.input.x;
    nextStrafeChange_ = now + STRAFE_HOLD;
    moving = MoveDirection(player, steering);
  }
  if (Blocked(player, moving)) {
    // A wall or a drop ahead (also of a detour): turn to the side with more room.
    const float left = FreeLength(player, Turned(moving, -45), stepUpHeight, probeDistance * 2);
    const float right = FreeLength(player, Turned(moving, 45), stepUpHeight, probeDistance * 2);
    float side = world().random().Value() < 0.5f ? -1.0f : 1.0f;
    if (now < sideUntil_) {
      side = side_;
    } else if (left != right) {
      side = left > right ? -1.0f : 1.0f;
    }
    if (std::max(left, right) < probeDistance) {
      Detour(moving, 135, 180, side);
    } else {
      Detour(moving, 60, 100, side);
    }
    side_ = side;
    sideUntil_ = detourUntil_ + SIDE_MEMORY;
    TakeDetour(player, steering);
    return;
  }
  if (FreeLength(player, moving, KNEE_HEIGHT, probeDistance) < probeDistance * 0.5f) PressJump(player);
  // A wall brushing a shoulder: bear away from it rather than scrape along it.
  const float left = FreeLength(player, Turned(moving, -45), stepUpHeight, SHOULDER_DISTANCE);
  const float right = FreeLength(player, Turned(moving, 45), stepUpHeight, SHOULDER_DISTANCE);
  if (steering.input.x == 0 && left != right) {
    steering.heading = Turned(steering.heading, left < right ? BEAR_AWAY : -BEAR_AWAY);
    steering.lookAt = player.transform().position() + Vec3(0, EYE_HEIGHT, 0) + steering.heading;
  }
}

void BotPlayer::Detour(const Vec3& heading, float minDegrees, float maxDegrees, float sign) {
  detourHeading_ = Turned(heading, sign * world().random().Range(minDegrees, maxDegrees));
  detourUntil_ = world().time().time + DETOUR_SECONDS;
}

void BotPlayer::CheckStuck(CharacterMotor& player, const Steering& steering) {
  const double now = world().time().time;
  if (now < stuckCheckAt_) return;
  const bool pushing = steering.input.x != 0 || steering.input.y != 0;
  // Walked less than a fifth of the way the input asks for: pressed against something.
  const float expected = player.currentSpeed * stuckSeconds;
  if (pushing && stuckCheckPath_ < expected * 0.2f) {
    ++stats_.unstuck;
    ++stuckInARow_;
    // Held up in a flight (under a ceiling, say): let go of the jump button first.
    if (jumpHeldSince_) jumpReleaseAt_ = now;
    backOffUntil_ = now + BACK_OFF_SECONDS;
    PressJump(player);
    Detour(steering.heading, 90, 180, world().random().Value() < 0.5f ? -1.0f : 1.0f);
    if (stuckInARow_ >= 2 && CanTakeOff(player)) HoldJump(player, minFlight);
    if (stuckInARow_ >= STUCK_LIMIT) waypoint_.reset();
  } else {
    stuckInARow_ = 0;
  }
  stuckCheckPath_ = 0;
  stuckCheckAt_ = now + stuckSeconds;
}

// ---- Pickups ----

void BotPlayer::UpdatePickup(const CharacterMotor& player) {
  const double now = world().time().time;
  const Vec3 position = player.transform().position();
  if (pickupAt_ && (!pickup_ || pickup_->IsBeingDestroyed())) {
    if (Flat(*pickupAt_ - position).Magnitude() < PICKUP_TAKEN_DISTANCE) ++stats_.pickups;
    pickup_ = nullptr;
    pickupAt_.reset();
  }
  if (pickup_ && now - pickupSince_ > waypointPatience) {
    givenUpPickups_.push_back(pickup_);
    pickup_ = nullptr;
    pickupAt_.reset();
  }
  if (now < nextPickupCheck_) return;
  nextPickupCheck_ = now + PICKUP_CHECK_INTERVAL;
  std::erase_if(givenUpPickups_, [](const engine::Ref<engine::GameObject>& pickup) { return !pickup; });

  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  bool bestIsUrgent = false;
  for (const char* tag : PICKUP_TAGS) {
    for (engine::GameObject* candidate : world().FindAllWithTag(tag)) {
      const Vec3 at = candidate->transform().position();
      const float distance = Vec3::Distance(position, at);
      const bool urgent = Urgent(player, *candidate);
      const bool better =
          !best || (urgent && !bestIsUrgent) || (urgent == bestIsUrgent && distance < bestDistance);
      if (distance > sightDistance || !better || !Wants(player, *candidate)) continue;
      const bool givenUp =
          std::find(givenUpPickups_.begin(), givenUpPickups_.end(), candidate) != givenUpPickups_.end();
      if (givenUp || !CanSee(player, at)) continue;
      best = candidate;
      bestDistance = distance;
      bestIsUrgent = urgent;
    }
  }
  if (best != pickup_.Get()) pickupSince_ = now;
  pickup_ = best;
  pickupAt_ = best ? std::optional<Vec3>(best->transform().position()) : std::nullopt;
}

bool BotPlayer::Wants(const CharacterMotor& player, const engine::GameObject& pickup) const {
  const std::string& tag = pickup.tag();
  if (tag == "Life") return player.HP() < static_cast<float>(player.playerInfo.max_hp);
  if (tag == "JetPack") return player.myJetPack && player.myJetPack->fuelCount < player.myJetPack->maxFuel;
  const auto* manager = player.GetComponent<weapons::PlayerWeaponManager>();
  if (!manager) return false;
  if (tag == "Ammo") {
    const weapons::BaseWeaponScript* weapon = manager->CurrentWeapon;
    return weapon &&
           static_cast<float>(weapon->ammo()) < static_cast<float>(weapon->MAX_AMMO) * SHORT_OF_AMMO;
  }
  if (tag == "Grenade") return manager->grenadesCount < manager->MAX_GRENADES;
  if (tag == "SmokeGrenade") return manager->smokeGrenadesCount < manager->MAX_SMOKE_GRENADES;
  if (tag == "MolotovGrenade") return manager->molotovGrenadesCount < manager->MAX_MOLOTOV_GRENADES;
  // A looted gun is named after its gun id.
  return tag == "LootGun" && std::any_of(manager->buffedredGuns.begin(), manager->buffedredGuns.end(),
                                         [&](const weapons::BaseWeaponScript* gun) {
                                           return gun->gunId() == pickup.name() && !gun->isActiveBattleRoyale;
                                         });
}

bool BotPlayer::BadlyHurt(const CharacterMotor& player) const {
  return player.HP() < lowHealthShare * static_cast<float>(player.playerInfo.max_hp);
}

bool BotPlayer::OutOfAmmo(const CharacterMotor& player) const {
  const auto* manager = player.GetComponent<weapons::PlayerWeaponManager>();
  const weapons::BaseWeaponScript* weapon = manager ? manager->CurrentWeapon : nullptr;
  return weapon && BotArsenal::KindOf(*weapon) != BotArsenal::Kind::Melee && weapon->ammo() == 0;
}

bool BotPlayer::Urgent(const CharacterMotor& player, const engine::GameObject& pickup) const {
  return (pickup.CompareTag("Life") && BadlyHurt(player)) || (pickup.CompareTag("Ammo") && OutOfAmmo(player));
}

bool BotPlayer::PickupComesFirst(const CharacterMotor& player) const {
  const engine::GameObject* pickup = pickup_.Get();
  return pickup && Urgent(player, *pickup) &&
         Vec3::Distance(player.transform().position(), pickup->transform().position()) < nearPickupDistance;
}

// ---- Weapons ----

void BotPlayer::UpdateWeapon(CharacterMotor& player, const std::optional<float>& enemyDistance) {
  ReleaseWeaponKey();
  const double now = world().time().time;
  auto* manager = player.GetComponent<weapons::PlayerWeaponManager>();
  if (!enemyDistance || !manager || now < nextWeaponCheck_ || now < throwUntil_) return;
  nextWeaponCheck_ = now + WEAPON_CHECK_INTERVAL;
  const core::GameMode mode = net::MultiplayerController::gameType(world());
  const bool battleRoyale =
      mode == core::GameMode::BattleRoyalePvP || mode == core::GameMode::BattleRoyaleTeams;
  const int place = BotArsenal::Choose(*manager, *enemyDistance, battleRoyale);
  if (place < 0 || place >= GameInputController::WEAPON_KEYS) return;
  ReleaseFire();
  weaponKey_ = std::to_string(place + 1);
  world().Get<engine::Input>().PressKey(weaponKey_);
  ++stats_.weaponSwitches;
}

void BotPlayer::ReleaseWeaponKey() {
  if (weaponKey_.empty()) return;
  world().Get<engine::Input>().ReleaseKey(weaponKey_);
  weaponKey_.clear();
}

// ---- Grenades ----

void BotPlayer::UpdateGrenades(CharacterMotor& player, CharacterMotor* enemy) {
  const double now = world().time().time;
  if (!enemy || now < throwUntil_ || !player.IsGrounded()) return;
  const float distance = Vec3::Distance(player.transform().position(), enemy->transform().position());
  engine::Random& random = world().random();
  if (distance < minGrenadeDistance || distance > maxGrenadeDistance ||
      random.Value() >= grenadeChance * world().time().deltaTime) {
    return;
  }
  const std::optional<int> kind = ChooseGrenade(player);
  if (!kind) return;
  ReleaseFire();
  Buttons().GrenadeThrowBtnClick(*kind);
  ++stats_.grenades;
  throwUntil_ = now + THROW_SECONDS;
  throwTarget_ = enemy;
}

std::optional<int> BotPlayer::ChooseGrenade(const CharacterMotor& player) {
  auto* manager = player.GetComponent<weapons::PlayerWeaponManager>();
  if (!manager) return std::nullopt;
  const float roll = world().random().Value();
  const int kind = roll < molotovShare                ? GameInputController::MOLOTOV_GRENADE
                   : roll < molotovShare + smokeShare ? GameInputController::SMOKE_GRENADE
                                                      : GameInputController::HAND_GRENADE;
  const int* stock = manager->GrenadeStock(static_cast<uint8_t>(kind));
  if (!stock || *stock <= 0) return std::nullopt;
  return kind;
}

// ---- The fire button ----

void BotPlayer::UpdateFire(CharacterMotor& player, const std::optional<Vec3>& enemyAt) {
  const auto* manager = player.GetComponent<weapons::PlayerWeaponManager>();
  const weapons::BaseWeaponScript* weapon = manager ? manager->CurrentWeapon : nullptr;
  const Vec3 position = player.transform().position();
  const bool inRange = enemyAt && Vec3::Distance(position, *enemyAt) < fireDistance &&
                       (!weapon || BotArsenal::InReach(*weapon, Flat(*enemyAt - position).Magnitude()));
  if (!inRange) {
    ReleaseFire();
    return;
  }
  const double now = world().time().time;
  if (now < fireToggleAt_) return;
  engine::Random& random = world().random();
  if (firing_) {
    ReleaseFire();
    fireToggleAt_ = now + random.Range(minFirePause, maxFirePause);
    return;
  }
  firing_ = true;
  ++stats_.bursts;
  Buttons().ShootBtnDown();
  fireToggleAt_ = now + random.Range(minBurst, maxBurst);
}

void BotPlayer::ReleaseFire() {
  if (!firing_) return;
  firing_ = false;
  Buttons().ShootBtnUp();
}

// ---- The jump button ----

void BotPlayer::PressJump(CharacterMotor& player) {
  const double now = world().time().time;
  if (now < nextJumpAt_ || jumpHeldSince_ || !player.IsGrounded()) return;
  nextJumpAt_ = now + JUMP_INTERVAL;
  ++stats_.jumps;
  Buttons().OnJumpBtn();
  Buttons().OnJumpBtnUp();
}

bool BotPlayer::CanTakeOff(const CharacterMotor& player) const {
  if (jumpHeldSince_ || !player.myJetPack || player.myJetPack->fuelCount <= MIN_FUEL + minFlight)
    return false;
  const Vec3 head = player.transform().position() + Vec3(0, EYE_HEIGHT, 0);
  return !world().Get<engine::Physics>().Raycast(head, Vec3::Up(), HEADROOM, wallMask_,
                                                 engine::QueryTriggers::Ignore);
}

void BotPlayer::HoldJump(CharacterMotor& player, float seconds) {
  if (jumpHeldSince_) return;
  const double now = world().time().time;
  ++stats_.jumps;
  Buttons().OnJumpBtn();
  // Already falling for a while: the jetpack starts at once.
  jumpHeldSince_ = player.timeInAir > AIRBORNE_FOR_JETPACK ? now - JETPACK_HOLD : now;
  jumpReleaseAt_ = *jumpHeldSince_ + JETPACK_HOLD + seconds;
  flying_ = false;
}

void BotPlayer::UpdateJumpHold(CharacterMotor& player) {
  if (!jumpHeldSince_) return;
  const double now = world().time().time;
  // The held button starts the jetpack.
  if (!flying_ && player.isJetFlying) {
    flying_ = true;
    ++stats_.jetpackFlights;
  }
  if (now < jumpReleaseAt_) return;
  Buttons().OnJumpBtnUp();
  jumpHeldSince_.reset();
  flying_ = false;
  nextJumpAt_ = now + JUMP_INTERVAL;
}

// ---- Building (the sandbox) ----

void BotPlayer::UpdateBuilding(CharacterMotor& player, Steering& steering) {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::Sandbox) return;
  auto* hands = player.GetComponent<sandbox::PlayerInventaryManager>();
  if (!hands) return;
  engine::Input& input = world().Get<engine::Input>();
  engine::Random& random = world().random();
  const double now = world().time().time;
  if (now < throwReleaseAt_ + THROW_LOOK_AFTER) {
    // Standing, it throws towards the middle of the map, so that what it throws lands on it.
    const Vec3 position = player.transform().position();
    const Vec3 inwards = Flat(-position);
    steering.input = Vec2(0, 0);
    if (inwards.SqrMagnitude() > 1e-6f)
      steering.lookAt = position + Vec3(0, EYE_HEIGHT, 0) + inwards.Normalized();
  }
  if (throwKeyHeld_) {
    if (now < throwReleaseAt_) return;
    input.ReleaseKey("T");
    throwKeyHeld_ = false;
    ++stats_.objectsThrown;
    nextBuildAt_ = now + random.Range(minBuildPause, maxBuildPause);
    return;
  }
  if (!hands->IsHolding()) {
    ReleaseBuildKeys();
    if (now < nextBuildAt_) return;
    nextBuildAt_ = now + random.Range(minBuildPause, maxBuildPause);
    if (TapCatalogueObject()) ++stats_.objectsCreated;
    return;
  }
  if (!carryUntil_) {
    const float carry = random.Range(minCarry, maxCarry);
    carryUntil_ = now + carry;
    turnUntil_ = now + carry / 2;
    input.PressKey("E");
    turnKeyHeld_ = true;
  }
  if (turnKeyHeld_ && now >= turnUntil_) {
    input.ReleaseKey("E");
    turnKeyHeld_ = false;
  }
  if (now < *carryUntil_) return;
  carryUntil_.reset();
  input.PressKey("T");
  throwKeyHeld_ = true;
  throwReleaseAt_ = now + random.Range(minThrowHold, maxThrowHold);
}

bool BotPlayer::TapCatalogueObject() {
  sandbox::InventaryWidget* catalogue = world().FindObjectOfType<sandbox::InventaryWidget>();
  if (!catalogue || !catalogue->mainCallBtn || !catalogue->window) return false;
  engine::Ui& ui = world().Get<engine::Ui>();
  if (!catalogue->window->activeSelf() && !ui.Click(*catalogue->mainCallBtn)) return false;
  std::vector<engine::GameObject*> owned;
  for (engine::GameObject* item : catalogue->items) {
    bool locked = false;
    for (size_t i = 0; i < item->transform().childCount(); ++i) {
      locked = locked || item->transform().GetChild(i)->gameObject().name() == "Lock";
    }
    if (!locked) owned.push_back(item);
  }
  const bool tapped =
      !owned.empty() && ui.Click(*owned[world().random().Range(0, static_cast<int>(owned.size()))]);
  if (catalogue->window->activeSelf()) ui.Click(*catalogue->mainCallBtn);
  return tapped;
}

void BotPlayer::ReleaseBuildKeys() {
  engine::Input& input = world().Get<engine::Input>();
  if (throwKeyHeld_) input.ReleaseKey("T");
  if (turnKeyHeld_) input.ReleaseKey("E");
  throwKeyHeld_ = false;
  turnKeyHeld_ = false;
  carryUntil_.reset();
}

}  // namespace controls
