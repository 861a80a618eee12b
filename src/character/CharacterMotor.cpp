/*
 * Runs one character on each client: its owner simulates movement, shooting, health, pickups and
 * riding, and the copies follow through remote calls and a streamed state. Many actions come in
 * pairs, a method that checks and sends, and an RPC method that applies the effect. Update drives
 * the owner's frame, while LateUpdate places a copy from buffered samples. The owner decides the
 * hit points, and an UpdateHP of 0 is what kills. The flags dead_ and deathEffectShown_ with
 * predictedDamage_ let a shooter show a kill early and take it back. Awake must find the view
 * before the calls are registered.
 */
#include "character/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "character/BufferedSamples.h"
#include "character/CharacterAnimation.h"
#include "character/CharacterAudioController.h"
#include "character/CharacterInputController.h"
#include "character/IMatch.h"
#include "character/IPickups.h"
#include "character/IPlayerSittableVehicle.h"
#include "character/JetPack.h"
#include "character/PlayerClothingManager.h"
#include "core/GameMode.h"
#include "core/IGameWindow.h"
#include "core/NetPacking.h"
#include "data/DataModel.h"
#include "data/Device.h"
#include "data/StatisticsManager.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "weapons/ArmGrenade.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"
#include "weapons/WeaponsPoolManager.h"

namespace character {

using core::NetPacking;
using core::RpcFrom;
using core::RpcTarget;
using engine::Quat;
using engine::Vec3;

namespace {

namespace samples = buffered_samples;

// The character events and rules of one world.
struct CharacterEvents : engine::WorldService {
  explicit CharacterEvents(engine::World&) {}
  core::Event<CharacterMotor&> ScoreChanged;
  core::Event<CharacterMotor&, const CharacterMotor::PeriodCounters&> CountersRestarted;
  // Carries the victim, the size of the damage and the attacker's view id, and is raised just on
  // the client that applied the hit.
  core::Event<CharacterMotor&, float, int> BodyPartHit;
  // While this is set, ApplyDamage with a body part drops hits before anything is sent.
  bool battleRoyaleLobbyWaiting = false;
};

// Slower than this (units per second) the capsule counts as standing still.
constexpr float STILL_SPEED = 0.01f;

// The grenade a pickup tag stands for.
std::optional<core::BulletType> GrenadeOf(const std::string& tag) {
  if (tag == "Grenade") return core::BulletType::Grenade;
  if (tag == "SmokeGrenade") return core::BulletType::SmokeGrenade;
  if (tag == "MolotovGrenade") return core::BulletType::MolotovGrenade;
  // No value means "not a grenade": OnPickup relies on it to go on to its remaining tags.
  return std::nullopt;
}

// A height difference between the points only tilts the look rotation, and taking the y angle
// drops that tilt. The points must differ, or there is no direction to turn to.
float YawTowards(const Vec3& from, const Vec3& to) {
  return Quat::LookRotation(to - from).EulerAngles().y;
}

}  // namespace

core::Event<CharacterMotor&>& CharacterMotor::ScoreChanged(engine::World& world) {
  return world.Get<CharacterEvents>().ScoreChanged;
}

core::Event<CharacterMotor&, const CharacterMotor::PeriodCounters&>& CharacterMotor::CountersRestarted(
    engine::World& world) {
  return world.Get<CharacterEvents>().CountersRestarted;
}

core::Event<CharacterMotor&, float, int>& CharacterMotor::BodyPartHit(engine::World& world) {
  return world.Get<CharacterEvents>().BodyPartHit;
}

// Returned by reference, so the caller switches the rule on or off by assigning to it.
bool& CharacterMotor::BattleRoyaleLobbyWaiting(engine::World& world) {
  return world.Get<CharacterEvents>().battleRoyaleLobbyWaiting;
}

// ---- Lifecycle ----

void CharacterMotor::Awake() {
  // Comes first because IsMine, ViewId and RegisterCalls all read view_.
  view_ = GetComponent<core::NetView>();
  // Links set by a template are kept; an empty one falls back to the component on the same object.
  if (!characterController) characterController = GetComponent<engine::CharacterController>();
  if (!characterAnimation) characterAnimation = GetComponent<CharacterAnimation>();
  if (!characterAudioController) characterAudioController = GetComponent<CharacterAudioController>();
  // With this fallback hudPivot is set after Awake even when the template names no pivot.
  if (!hudPivot) hudPivot = &transform();
  const IMatch* match = IMatch::Of(world());
  const float scale = match ? match->GlobalScale() : 1;
  transform().SetLocalScale(Vec3(scale, scale, scale));
  RegisterCalls();
}

void CharacterMotor::Start() {
  StartRoutine(StartUp());
}

// The owner goes straight on, while a copy waits for the match to exist, since it may be created
// before it. One more frame passes before name, team and clothes are applied and the match is
// told.
engine::Routine CharacterMotor::StartUp() {
  // Filled before the first wait, because MoveStep and DamageRPC treat 0 hit points as dead.
  playerInfo.hitPoints = static_cast<float>(playerInfo.max_hp);
  engine::World& w = world();
  if (IsMine()) {
    data::StorageController* storage = data::StorageController::instance(w);
    service::NetworkClient* client = w.Find<service::NetworkClient>();
    // Must come before ApplySkinClothing, which reads our own name back from the client.
    if (storage && client) client->SetNickname(storage->PlayerName());
  } else {
    co_await engine::Until([&w] { return IMatch::Of(w) != nullptr; });
  }
  if (auto* window = w.Singleton<core::IGameWindow>()) window->HideWaitingOtherPlayersPanel(0);
  co_await engine::NextFrame();
  currentSpeed = SpeedValue;
  ApplySkinClothing();
  if (data::Device::isWeakDevice(w)) EnableShadow(false);
  // Announced after ApplySkinClothing, so the match receives a character that already has its name
  // and team.
  if (IMatch* match = IMatch::Of(w)) match->OnPlayerConnected(*this);
  if (footstepsAudio) footstepsAudio->Stop();
}

void CharacterMotor::OnDestroy() {
  // Despite the name of the match's method, this runs for our own character as well.
  if (IMatch* match = IMatch::Of(world())) match->OnOtherPlayerDisconnected(*this);
}

// Spawn data holds the team in byte 0 and the look in bytes 1 to 4. A single byte therefore sets
// the team and leaves the clothes alone; no data leaves everything as it was, the name included.
void CharacterMotor::ApplySkinClothing() {
  if (!view_ || view_->SpawnData().empty()) return;
  const std::vector<uint8_t>& spawnData = view_->SpawnData();
  playerInfo.name = OwnerNickname();
  // Tested before the cast, so that a byte beyond the last team never becomes a TeamID.
  if (spawnData[0] <= static_cast<uint8_t>(core::TeamID::TeamB)) {
    myTeam = static_cast<core::TeamID>(spawnData[0]);
  } else {
    world().logger().Write(engine::LogLevel::Warning,
                           "character " + std::to_string(ViewId()) + ": spawn data team " +
                               std::to_string(spawnData[0]) + " is not a team; it stays without one");
  }
  const std::string team = core::TeamName(myTeam);
  gameObject().SetName(IsMine() ? "-------OurPlayer-------" + team + "_" + playerInfo.name
                                : "Player_" + team + "__" + playerInfo.name);
  // Every client, the owner too, dresses the character in the look its owner sent.
  auto* clothing = GetComponent<PlayerClothingManager>();
  // Five bytes are the team and the four parts of the look; with fewer the indexes below would run
  // past the end.
  if (clothing && spawnData.size() >= 5)
    clothing->Wear({spawnData[1], spawnData[2], spawnData[3], spawnData[4]});
}

std::string CharacterMotor::OwnerNickname() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  if (!client) return playerInfo.name;
  if (IsMine()) return client->Nickname();
  // view_ is set here, because IsMine has already answered true for a character without one. An
  // owner the client no longer lists leaves the name known so far.
  const service::PlayerInfo* owner = client->FindPlayer(view_->OwnerActor());
  return owner ? owner->nickname : playerInfo.name;
}

// ---- Bodyguard ----

void CharacterMotor::CallBodyguard(const std::string& guardId) {
  // One bodyguard at a time: while the earlier one still exists, a second call does nothing.
  if (MyBodyguard()) return;
  const data::DataModel* catalog = data::DataModel::instance(world());
  // A missing catalogue and an unknown id both end as an empty name, so one test below covers
  // them.
  const std::string templateName = catalog ? catalog->BodyguardPrefabName(guardId) : std::string();
  if (templateName.empty()) {
    Warn("no bodyguard \"" + guardId + "\" in the catalogue");
    return;
  }
  // Three units ahead and two to the left: from the origin, with forward (0, 0, 1) and right (1,
  // 0, 0), the guard appears at (-2, 0, 3).
  const Vec3 at = transform().position() + transform().forward() * 3 - transform().right() * 2;
  const auto owner = static_cast<uint32_t>(ViewId());
  std::vector<uint8_t> spawnData;
  // The owner's view id travels as four bytes, lowest first: 1002 is 0x3EA and gives EA 03 00 00.
  // BodyguardOwnerOf reads the same layout, so the two must change together.
  for (int shift = 0; shift < 32; shift += 8) spawnData.push_back(static_cast<uint8_t>(owner >> shift));
  myBodyguard = world().Get<service::NetworkClient>().Instantiate(templateName, at, transform().rotation(), 0,
                                                                  std::move(spawnData));
}

void CharacterMotor::DestroyCurrentBodyguard() {
  if (engine::GameObject* guard = MyBodyguard()) world().Get<service::NetworkClient>().Destroy(*guard);
  myBodyguard = engine::Ref<engine::GameObject>();
}

int CharacterMotor::BodyguardOwnerOf(const std::vector<uint8_t>& spawnData) {
  // Data of another length was not written by CallBodyguard, and 0 stands for "no owner".
  if (spawnData.size() != 4) return 0;
  uint32_t owner = 0;
  // Starts at the highest byte: EA 03 00 00 gives 0, 0, 3 and then 3 * 256 + 0xEA = 1002.
  for (int i = 3; i >= 0; --i) owner = (owner << 8) | spawnData[static_cast<size_t>(i)];
  return static_cast<int>(owner);
}

int CharacterMotor::ViewId() const {
  return view_ ? view_->ViewId() : 0;
}

bool CharacterMotor::IsMine() const {
  // A character without a view counts as ours, which lets the owner's code run without a network.
  return !view_ || view_->IsOwnedLocally();
}

// Binds each call name to its handler, together with who may send it. The names have to match
// those used when sending.
void CharacterMotor::RegisterCalls() {
  if (!view_) return;
  // Shortens the registration of calls without arguments; the ones with arguments spell out their
  // types below.
  auto on = [this](const char* name, void (CharacterMotor::*handler)()) {
    view_->On(name, RpcFrom::Owner, std::function<void()>([this, handler] { (this->*handler)(); }));
  };
  on("OnStartJetFlyingRPC", &CharacterMotor::OnStartJetFlyingRPC);
  on("OnStopJetFlyingRPC", &CharacterMotor::OnStopJetFlyingRPC);
  on("EnterPauseModeRPC", &CharacterMotor::EnterPauseModeRPC);
  on("OutFromPauseModeRPC", &CharacterMotor::OutFromPauseModeRPC);
  on("StartShootRPC", &CharacterMotor::StartShootRPC);
  on("StopShootingRPC", &CharacterMotor::StopShootingRPC);
  view_->On("PushBulletRPC", RpcFrom::Owner,
            std::function<void(Vec3, Vec3, float)>(
                [this](Vec3 pos, Vec3 rot, float time) { PushBulletRPC(pos, rot, time); }));
  view_->On("ThrowBulletRPC", RpcFrom::Owner,
            std::function<void(Vec3, Vec3, float)>(
                [this](Vec3 pos, Vec3 rot, float strength) { ThrowBulletRPC(pos, rot, strength); }));
  view_->On("ThrowGrenadeEvR", RpcFrom::Owner,
            std::function<void(Vec3, Vec3, uint8_t)>(
                [this](Vec3 pos, Vec3 dir, uint8_t type) { ThrowGrenadeEvR(pos, dir, type); }));
  view_->On("ThrowGrenadeRPC", RpcFrom::Owner,
            std::function<void(uint8_t)>([this](uint8_t type) { ThrowGrenadeRPC(type); }));
  // The one call here that anybody may send, since it comes from the shooter and not from the
  // victim's owner. That is why DamageRPC checks the sender itself.
  view_->On(
      "DamageRPC", RpcFrom::Anybody,
      std::function<void(float, int32_t)>([this](float dmg, int32_t fromWhom) { DamageRPC(dmg, fromWhom); }));
  view_->On("KilledByR", RpcFrom::Owner,
            std::function<void(int32_t)>([this](int32_t killerId) { KilledByR(killerId); }));
  view_->On("UpdateHP", RpcFrom::Owner, std::function<void(float)>([this](float newHP) { UpdateHP(newHP); }));
  on("RespawnRPC", &CharacterMotor::RespawnRPC);
  view_->On("UpdStateOnNew", RpcFrom::Owner,
            std::function<void(float, uint8_t, int16_t, int32_t, uint8_t)>(
                [this](float hp, uint8_t frags, int16_t score, int32_t car, uint8_t gun) {
                  UpdStateOnNew(hp, frags, score, car, gun);
                }));
  view_->On("SynsPropsR", RpcFrom::Owner,
            std::function<void(uint8_t, uint8_t, uint8_t, int16_t)>(
                [this](uint8_t kills, uint8_t assists, uint8_t deaths, int16_t score) {
                  SynsPropsR(kills, assists, deaths, score);
                }));
  view_->On("OnEnterCarRPC", RpcFrom::Owner,
            std::function<void(int32_t)>([this](int32_t carViewId) { OnEnterCarRPC(carViewId); }));
  view_->On("OnLeaveCarRPC", RpcFrom::Owner,
            std::function<void(int32_t)>([this](int32_t carViewId) { OnLeaveCarRPC(carViewId); }));
  // WriteState and ReadState must agree on the order and number of values: seven shorts.
  view_->SetStreamHandlers([this](core::StreamWriter& out) { WriteState(out); },
                           [this](core::StreamReader& in) { ReadState(in); });
}

// ---- Frame ----

void CharacterMotor::Update() {
  // Only the owner simulates; a copy gets its place from ApplyBufferedState. The vertical speed is
  // updated before MoveStep, which uses it in the same frame.
  if (isPaused || !IsMine()) return;
  MovementStartCheck();
  UpdateVerticalSpeed();
  MoveStep();
  MarkEnemies();
}

void CharacterMotor::LateUpdate() {
  // A riding copy is a child of the seat and moves with the vehicle, so buffered positions must
  // not pull it away.
  if (!IsMine() && !isInCar) ApplyBufferedState();
}

void CharacterMotor::MovementStartCheck() {
  // A run starts when an axis leaves exactly 0. So x going from 0 to 1 turns the character to its
  // target, 1 to -1 does not, and pressing forward while already strafing does so again.
  if ((prevVelocityX == 0 && moveNormalDir.x != 0) || (prevVelocityY == 0 && moveNormalDir.y != 0)) {
    OnRunStart();
  }
  prevVelocityX = moveNormalDir.x;
  prevVelocityY = moveNormalDir.y;
}

void CharacterMotor::UpdateVerticalSpeed() {
  const float dt = world().time().deltaTime;
  if (IsGrounded()) {
    // The air time is tested before it is cleared below, and the threshold keeps short hops over
    // uneven ground silent.
    if (timeInAir > LANDING_SOUND_AIR_TIME) PlayFootstepSound(bonusSounds.grounded);
    timeInAir = 0;
    // Still falling after the landing: stop, so the speed cycles just below -1 on the ground.
    if (vertVelocity < -1 && !isJetFlying) vertVelocity = 0;
  } else {
    timeInAir += dt;
  }
  // Gravity also acts on the ground, which keeps pressing the capsule down. With gravity 10 and
  // frames of 0.03 s the speed goes -0.3, -0.6, -0.9, -1.2, is then reset to 0 above and ends that
  // frame at -0.3. The maximum limits the speed of a long fall, and during jet flight this speed
  // is left alone.
  if (!isJetFlying) vertVelocity = std::max(vertVelocity - gravity * dt, -MAX_NEGATIVE_SPEED_VALUE);
}

void CharacterMotor::MoveStep() {
  // The dead stay put and riders are carried by their vehicle, although the vertical speed is
  // still updated for both.
  if (playerInfo.hitPoints <= 0 || isInCar || !characterController) return;
  // The input is not normalised: (1, 1) walks sqrt(2) times as fast.
  const Vec3 direction = transform().rotation() * Vec3(moveNormalDir.x, 0, moveNormalDir.y);
  const Vec3 horizontal = direction * currentSpeed;
  // Only x and z come from the input; the height follows vertVelocity alone, whatever the
  // character's tilt.
  bufMoveDir = Vec3(horizontal.x, vertVelocity, horizontal.z);
  // Speeds are per second: 5 units per second over a frame of 0.02 s is a step of 0.1.
  characterController->Move(bufMoveDir * world().time().deltaTime);
}

// Stamps the current time on each character our player can see, and on team mates in a team fight
// without any line of sight.
void CharacterMotor::MarkEnemies() {
  const IMatch* match = IMatch::Of(world());
  if (!match) return;
  const bool teamFight = net::MultiplayerController::gameType(world()) == core::GameMode::TeamFight;
  const engine::Physics& physics = world().Get<engine::Physics>();
  const Vec3 position = transform().position();
  const float now = static_cast<float>(world().time().time);
  for (const engine::Ref<CharacterMotor>& entry : match->Characters()) {
    CharacterMotor* other = entry.Get();
    if (!other) continue;
    if (teamFight && match->IsTeamMate(other->myTeam)) {
      other->lastAtGunPointTime = now;
      continue;
    }
    const Vec3 towards = other->transform().position() - position;
    // Our own character, if listed, and one standing on the very same spot give no direction for a
    // ray.
    if (towards == Vec3::Zero()) continue;
    // The ray starts one unit above our position and runs parallel to the line between the two, so
    // it passes one unit above the other's position too. A wall in between yields a collider
    // without a CharacterMotor, and the time stays as it was.
    const auto hit = physics.Raycast(position + Vec3::Up(), towards, MARKING_DISTANCE,
                                     engine::LayerMask::All(), engine::QueryTriggers::Ignore);
    if (hit && hit->collider && hit->collider->GetComponent<CharacterMotor>())
      other->lastAtGunPointTime = now;
  }
}

void CharacterMotor::EnableShadow(bool enable) {
  for (engine::ShapeRenderer* shape : gameObject().GetComponentsInChildren<engine::ShapeRenderer>(true)) {
    shape->castShadow = enable;
  }
}

// ---- Movement ----

bool CharacterMotor::IsGrounded() const {
  // False without a controller, so such a character does not jump and its air time keeps growing.
  return characterController && characterController->isGrounded();
}

void CharacterMotor::Jump() {
  StartRoutine(JumpRoutine());
}

engine::Routine CharacterMotor::JumpRoutine() {
  // A jump asked for just before landing still counts: the ground is tested at once and then on
  // each following frame, up to JUMP_CHECK_FRAMES tests in all. With 3, that is now and the next
  // two frames; after that the request is forgotten.
  for (int check = 0; check < JUMP_CHECK_FRAMES; ++check) {
    if (check > 0) co_await engine::NextFrame();
    if (IsGrounded()) {
      // The speed is set and not added, so a remaining fall speed does not weaken the jump. Being
      // positive, it also escapes the reset on the ground in UpdateVerticalSpeed. Returning right
      // after keeps one request to one jump.
      vertVelocity = jumpSpeed;
      PlayFootstepSound(bonusSounds.jump);
      co_return;
    }
  }
}

void CharacterMotor::SetTargetAndLookPoint(const Vec3& point, core::CamMode camMode) {
  TargetAndLookPoint = point;
  // The owner's shots fly toward the same point.
  if (IsMine()) {
    if (auto* manager = GetComponent<weapons::PlayerWeaponManager>()) manager->bulletTargetPoint = point;
  }
  // A character standing still keeps its heading while the point moves, unless the near
  // third-person camera is on or it is shooting.
  const bool moving = characterController && characterController->velocity().Magnitude() > STILL_SPEED;
  if (moving || camMode == core::CamMode::TPSnear || isNowShooting) {
    Face(YawTowards(transform().position(), point));
  }
}

// Forward and backward win over sideways: input (-1, 1) gives 1, (-1, 0) gives 0, and no input
// gives 0.5.
float CharacterMotor::GetRunDir() const {
  if (moveNormalDir.y > 0) return 1;
  if (moveNormalDir.y < 0) return 0;
  if (moveNormalDir.x > 0) return 1;
  if (moveNormalDir.x < 0) return 0;
  return 0.5f;
}

float CharacterMotor::HorizontalDeltaAngleToTarget() const {
  return std::fabs(transform().eulerAngles().y - YawTowards(transform().position(), TargetAndLookPoint));
}

// Turns the character a little each frame until its yaw is within AIM_TOLERANCE of the target,
// then runs the action. If it already faces the target, the action follows without waiting a
// frame. With the first-person camera it ends at once and the action is not run.
engine::Routine CharacterMotor::RotateToTargetPoint(std::function<void()> actionOnRotationComplete) {
  // The first-person camera sets the yaw itself.
  if (CameraMode() == core::CameraMode::FPS) co_return;
  // The target is fixed when the turn starts; moving the look point later does not redirect a
  // running turn.
  const Quat target = Quat::LookRotation(TargetAndLookPoint - transform().position());
  const float targetYaw = target.EulerAngles().y;
  float delta = std::fabs(transform().eulerAngles().y - targetYaw);
  while (delta > AIM_TOLERANCE) {
    // The step follows the frame time, so the turn takes equally long at any frame rate: 360
    // degrees per second and 0.02 s would give 7.2 degrees.
    const float maxDegrees = TURN_SPEED * world().time().deltaTime;
    Face(Quat::RotateTowards(transform().rotation(), target, maxDegrees).EulerAngles().y);
    delta = std::fabs(transform().eulerAngles().y - targetYaw);
    // While this is set, StartShoot ignores requests with the third-person camera.
    isInRotatingState = true;
    co_await engine::NextFrame();
  }
  isInRotatingState = false;
  if (actionOnRotationComplete) actionOnRotationComplete();
}

void CharacterMotor::OnRunStart() {
  StartRoutine(RotateToTargetPoint({}));
}

// Applied here directly and sent to the others only, so the owner need not wait for the network
// and does not run it twice.
void CharacterMotor::OnStartJetFlying() {
  OnStartJetFlyingRPC();
  Rpc("OnStartJetFlyingRPC", RpcTarget::Others);
}

void CharacterMotor::OnStopJetFlying() {
  OnStopJetFlyingRPC();
  Rpc("OnStopJetFlyingRPC", RpcTarget::Others);
}

void CharacterMotor::OnStartJetFlyingRPC() {
  // Stops gravity in UpdateVerticalSpeed. It is set even without a jet pack, which only adds the
  // engine.
  isJetFlying = true;
  if (myJetPack) myJetPack->StartEngine();
}

void CharacterMotor::OnStopJetFlyingRPC() {
  isJetFlying = false;
  if (myJetPack) myJetPack->StopEngine();
}

// ---- Pause ----

void CharacterMotor::EnterPauseMode() {
  // Set here as well as in the call below, so Update stops without depending on its arrival.
  isPaused = true;
  if (IsMine()) {
    const IMatch* match = IMatch::Of(world());
    engine::Transform* hidden = match ? match->HiddenPoint() : nullptr;
    // Our character waits out the pause at the match's hidden point. A rider stays in the vehicle,
    // since moving it would tear it off the seat.
    if (!isInCar && hidden) Teleport(*hidden);
    StopShooting();
  }
  Rpc("EnterPauseModeRPC", RpcTarget::All);
  if (characterAnimation) characterAnimation->EnterPauseMode();
}

void CharacterMotor::OutFromPauseMode() {
  isPaused = false;
  if (!isInCar && IsMine()) {
    const IMatch* match = IMatch::Of(world());
    engine::Transform* point = match ? match->TeamRespawnPoint(myTeam) : nullptr;
    // Leaves the hidden point for the team's own spawn point; without one it stays where it is.
    if (point) Teleport(*point);
  }
  Rpc("OutFromPauseModeRPC", RpcTarget::All);
}

void CharacterMotor::EnterPauseModeRPC() {
  isPaused = true;
}

void CharacterMotor::OutFromPauseModeRPC() {
  isPaused = false;
  gameObject().SetActive(true);
  // Also leaves the death pose, in case the character was paused while dead.
  if (characterAnimation) characterAnimation->OnRespawn();
}

void CharacterMotor::Teleport(const engine::Transform& point) {
  transform().SetPositionAndRotation(point.position(), point.rotation());
  // Physics keeps its own record of positions; without this, queries in the same frame would still
  // find the capsule at the old place.
  world().Get<engine::Physics>().SyncTransforms();
}

// ---- Shooting relay ----

void CharacterMotor::StartShoot(float /*holdStrength*/) {
  // Holding fire is one shot request: nothing more is sent until StopShootingRPC clears the flag.
  if (isNowShooting) return;
  if (const weapons::BaseWeaponScript* weapon = CurrentWeapon()) {
    // Too early requests are dropped and not queued. With a shootDuration of 0.5 and the last shot
    // at 10.0, a request at 10.3 is lost and one at 10.6 passes.
    if (weapon->isReloading || world().time().time - lastShootTime < weapon->shootDuration) return;
  }
  // With the third-person camera the character must face its target before it fires.
  if (CameraMode() == core::CameraMode::TPS) {
    if (isInRotatingState) return;
    if (HorizontalDeltaAngleToTarget() > AIM_TOLERANCE) {
      // The turn calls StartShoot again at its end, so reloading, timing and angle are all tested
      // anew before the shot.
      StartRoutine(RotateToTargetPoint([this] { StartShoot(0); }));
      return;
    }
  }
  // Set before the call because StartShootRPC returns early without a weapon; an unarmed character
  // still counts as shooting until StopShooting.
  isNowShooting = true;
  StartShootRPC();
  Rpc("StartShootRPC", RpcTarget::Others);
}

void CharacterMotor::StopShooting() {
  // Does not ask whether a shot is running, so pause and death can call it at any time.
  if (!IsMine()) return;
  StopShootingRPC();
  Rpc("StopShootingRPC", RpcTarget::Others);
}

void CharacterMotor::OnCursorFindAim() {
  if (!isNowShooting) StartShoot(0);
}

void CharacterMotor::OnCursorLostAim() {
  StopShooting();
}

void CharacterMotor::StartShootRPC() {
  weapons::BaseWeaponScript* weapon = CurrentWeapon();
  if (!weapon) return;
  // A copy holds fire as its owner does, until "StopShootingRPC": its attack clip keeps looping.
  isNowShooting = true;
  // Each client notes its own clock here; the owner's value is what StartShoot compares with.
  lastShootTime = static_cast<float>(world().time().time);
  weapon->StartShooting(0);
  if (characterAnimation) characterAnimation->Shoot();
}

void CharacterMotor::StopShootingRPC() {
  // Cleared first, so the animation and the weapon already find the trigger released.
  isNowShooting = false;
  if (characterAnimation) characterAnimation->UnShoot();
  if (weapons::BaseWeaponScript* weapon = CurrentWeapon()) weapon->StopShooting();
}

void CharacterMotor::PushBullet() {
  weapons::BaseWeaponScript* weapon = CurrentWeapon();
  // A weapon that is switched off or whose object is hidden pushes no bullet.
  if (weapon && weapon->isActiveAndEnabled()) weapon->PushBullet();
}

void CharacterMotor::PushBulletRPC(const Vec3& pos, const Vec3& rot, float timeSinceGameStart) {
  if (weapons::BaseWeaponScript* weapon = CurrentWeapon()) weapon->ShootFromRPC(pos, rot, timeSinceGameStart);
}

void CharacterMotor::ThrowBulletRPC(const Vec3& pos, const Vec3& rot, float strength) {
  if (weapons::BaseWeaponScript* weapon = CurrentWeapon()) weapon->ThrowFromRPC(pos, rot, strength);
}

// Sent to all, the owner included: each client, ours too, fires through PushBulletRPC and the
// weapon's ShootFromRPC with the same position and rotation. ThrowBulletForRPC takes the same path
// for thrown bullets.
void CharacterMotor::PushBulletForRPC(const Vec3& pos, const Vec3& rot, float timeSinceGameStart) {
  Rpc("PushBulletRPC", RpcTarget::All, pos, rot, timeSinceGameStart);
}

void CharacterMotor::ThrowBulletForRPC(const Vec3& pos, const Vec3& rot, float strength) {
  Rpc("ThrowBulletRPC", RpcTarget::All, pos, rot, strength);
}

// Grenades are counted by the weapon manager: a character without one has none of any type.
void CharacterMotor::ThrowGrenade(int grenadeType) {
  // The type travels as one byte, so a value outside 0 to 255 would turn into another type: 256
  // would become 0.
  if (!IsMine() || grenadeType < 0 || grenadeType > 255) return;
  auto* manager = GetComponent<weapons::PlayerWeaponManager>();
  const int* stock = manager ? manager->GrenadeStock(static_cast<uint8_t>(grenadeType)) : nullptr;
  // The stock is only looked at here; ThrowGrenadeAnimEvent takes the grenade from it when the
  // throw is released.
  if (!stock || *stock <= 0) return;
  // Has no follow-up action: the throw below starts without waiting for the turn to end.
  StartRoutine(RotateToTargetPoint({}));
  Rpc("ThrowGrenadeRPC", RpcTarget::All, static_cast<uint8_t>(grenadeType));
}

void CharacterMotor::ThrowGrenadeRPC(uint8_t grenadeType) {
  // Kept for the later animation event, which has no type of its own.
  bufGrenadeType = grenadeType;
  if (characterAnimation) characterAnimation->ThrowGrenade();
  if (weapons::BaseWeaponScript* weapon = CurrentWeapon()) weapon->OnPlyerThrowGrenade();
}

void CharacterMotor::ThrowGrenadeAnimEvent() {
  // Only the owner counts and sends; the other clients wait for its ThrowGrenadeEvR.
  if (!IsMine() || !grenagePivot) return;
  auto* manager = GetComponent<weapons::PlayerWeaponManager>();
  int* stock = manager ? manager->GrenadeStock(bufGrenadeType) : nullptr;
  // Looked up and tested again, because the stock may have changed since ThrowGrenade; it must not
  // fall below 0.
  if (!stock || *stock <= 0) return;
  --*stock;
  manager->UpdateGrenadesUI();
  // Sends the owner's hand position and direction, since the hand of a copy may be posed a little
  // differently.
  Rpc("ThrowGrenadeEvR", RpcTarget::All, grenagePivot->position(), grenagePivot->forward(), bufGrenadeType);
}

void CharacterMotor::ThrowGrenadeEvR(const Vec3& pos, const Vec3& dir, uint8_t grenadeType) {
  weapons::WeaponsPoolManager* pool = weapons::WeaponsPoolManager::instance(world());
  if (!pool) return;
  // Each client takes its own grenade from its own pool. With none to be had, nothing is thrown
  // there.
  grenade = pool->SpawnGrenade(pos, engine::Quat::LookRotation(dir), grenadeType);
  if (!grenade) return;
  grenade->Throw(13, 11);
  grenade->SetParentView(view_);
}

void CharacterMotor::ThrowGrenadeAnimEventEnd() {
  if (auto* manager = GetComponent<weapons::PlayerWeaponManager>()) manager->HideCurrentGun(false);
}

// ---- Health ----

void CharacterMotor::ApplyDamage(float val, core::BodyPart /*bodyPart*/, int fromWhom) {
  if (BattleRoyaleLobbyWaiting(world())) return;
  // The sign is dropped: -25 and 25 both hurt by 25.
  const float damage = std::fabs(val);
  // The event follows only a hit that was really sent, so refused ones are not reported.
  if (SendDamage(damage, fromWhom)) BodyPartHit(world()).Invoke(*this, damage, fromWhom);
}

// Raises no BodyPartHit and passes the value on as it is, so a negative one is refused here.
void CharacterMotor::ApplyDamage(float val, int fromWhom) {
  SendDamage(val, fromWhom);
}

// Checks a hit on the attacker's side and passes it on, returning whether it was sent. The hit
// points are not touched here: the victim's owner subtracts the damage in DamageRPC.
bool CharacterMotor::SendDamage(float val, int fromWhom) {
  // A negative hit would heal the victim past its limit on the owner.
  if (!std::isfinite(val) || val < 0 || !IsAlive()) return false;
  // Riders of cars, helicopters, planes and horses are out of reach; motorbike riders are not.
  if (isInCar) {
    const IPlayerSittableVehicle* car = RiddenVehicle();
    // A rider whose vehicle can no longer be found is out of reach as well.
    if (!car || car->VehicleKind() != core::VehicleType::Moto) return false;
  }
  if (IsFriendlyHit(fromWhom)) return false;
  // Compares with this client's copy of the hit points. At 30, a hit of 35 hides the body at once
  // and sets predictedDamage_ to 35, while dead_ stays false until the owner confirms the death.
  if (val >= playerInfo.hitPoints) {
    // The shooter sees the kill without waiting for the owner's word.
    predictedDamage_ += val;
    PlayDeathEffect();
  }
  Rpc("DamageRPC", RpcTarget::All, val, static_cast<int32_t>(fromWhom));
  return true;
}

// Reads who sent the call being handled, so it makes sense only inside an RPC handler. A client
// may deal damage only in the name of a view it owns.
bool CharacterMotor::SenderMayDamageFrom(int fromWhom) const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  // Outside a room there are no other clients whose calls could arrive.
  if (!client || !client->InRoom()) return true;
  const int sender = view_->CallInfo().senderActor;
  // Damage of no one's is the master client's word (a projectile without a shooter), or the owner's
  // own (a damage zone hurts the characters of the client that owns them).
  if (fromWhom == 0) return sender == client->MasterClientActor() || sender == view_->OwnerActor();
  const service::NetViewComponent* attacker = client->FindView(fromWhom);
  if (!attacker || attacker->OwnerActor() != sender) return false;
  const CharacterMotor* character = attacker->GetComponent<CharacterMotor>();
  // Attackers that are no characters pass, but a character already dead here can no longer hurt.
  return !character || character->IsAlive();
}

// Matters in team fights only. An attacker that cannot be found is not friendly, while a
// character's own id is: in that mode it cannot hurt itself.
bool CharacterMotor::IsFriendlyHit(int fromWhom) const {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::TeamFight) return false;
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  const service::NetViewComponent* attackerView = client ? client->FindView(fromWhom) : nullptr;
  const CharacterMotor* attacker = attackerView ? attackerView->GetComponent<CharacterMotor>() : nullptr;
  return attacker && attacker->myTeam == myTeam;
}

void CharacterMotor::DamageRPC(float dmg, int fromWhom) {
  // NaN needs its own test because it passes "dmg < 0". It would then spoil the hit points for
  // good.
  if (!std::isfinite(dmg) || dmg < 0) {
    Warn("damage " + std::to_string(dmg) + " from " + std::to_string(fromWhom) +
         " refused: not a size of damage");
    return;
  }
  if (!SenderMayDamageFrom(fromWhom)) {
    Warn("damage from " + std::to_string(fromWhom) + " refused: actor " +
         std::to_string(view_->CallInfo().senderActor) + " does not control a live attacker of that id");
    return;
  }
  // Done on each client that accepts the hit, before the owner's part, so that all of them can
  // answer who helped in a kill.
  AddDamager(fromWhom);
  lastDamagedMeViewId = fromWhom;
  // One death makes one "UpdateHP" with 0: later hits change nothing.
  if (!IsMine() || playerInfo.hitPoints <= 0) return;
  // The result stops at exactly 0: 30 points and a hit of 35 give 0, not -5. UpdateHP depends on
  // that, since it refuses negative values and takes 0 as death.
  const bool fatal = dmg >= playerInfo.hitPoints;
  playerInfo.hitPoints = fatal ? 0 : playerInfo.hitPoints - dmg;
  DamagedBySomeone.Invoke(*this, fromWhom);
  // The others may have seen the hits in another order: the owner's order decides the killer.
  if (fatal) Rpc("KilledByR", RpcTarget::Others, static_cast<int32_t>(fromWhom));
  // Must follow "KilledByR", because the 0 makes each copy run Die, which takes the killer from
  // lastDamagedMeViewId.
  Rpc("UpdateHP", RpcTarget::All, playerInfo.hitPoints);
}

void CharacterMotor::KilledByR(int killerId) {
  // The killing hit may not have arrived on this client, so the killer is listed here too.
  AddDamager(killerId);
  lastDamagedMeViewId = killerId;
}

void CharacterMotor::AddDamager(int fromWhom) {
  // Each attacker is listed once, however often it hits.
  if (!IsThisIdKillerAssist(fromWhom)) myDamagers.push_back(fromWhom);
}

void CharacterMotor::UpdateHP(float newHP) {
  if (!std::isfinite(newHP) || newHP < 0) {
    Warn("hit points " + std::to_string(newHP) + " refused");
    return;
  }
  playerInfo.hitPoints = newHP;
  // The branch after this one takes back a predicted kill. Say we hit for 35 and the owner reports
  // 65, because the victim had healed to 100: 65 is more than 35, so the body shows again. A
  // report of 20 would leave it hidden, as our hit may still be on its way and could finish the
  // character.
  if (newHP == 0) {
    Die();
  } else if (deathEffectShown_ && !dead_ && newHP > predictedDamage_) {
    // Our fatal-looking hit met a healed character: it lives on, so it shows again.
    deathEffectShown_ = false;
    predictedDamage_ = 0;
    killFXgo = nullptr;
    ShowBody(true);
  }
}

void CharacterMotor::Die() {
  // A repeated 0 must not count the death twice.
  if (dead_) return;
  dead_ = true;
  // Kept apart from lastDamagedMeViewId, which the respawn clears, so LastKiller still has its
  // answer afterwards.
  lastKillerId = lastDamagedMeViewId;
  if (IsMine()) {
    if (weapons::BaseWeaponScript* weapon = CurrentWeapon()) weapon->ResetAmmoCount();
    StopShooting();
  }
  // The capsule of the dead no longer blocks others; RespawnRoutine switches it on again.
  if (characterController) characterController->SetEnabled(false);
  if (IsMine() && characterAudioController) characterAudioController->PlayDeathSound();
  if (characterAnimation) characterAnimation->OnDie();
  PlayerCrashed.Invoke(*this);
  if (IMatch* match = IMatch::Of(world())) match->OnPlayerKilled(*this);
  isNowShooting = false;
  // Does nothing if this client already showed the effect when it predicted the kill.
  PlayDeathEffect();
}

void CharacterMotor::PlayDeathEffect() {
  if (deathEffectShown_) return;
  // Lets the effect run once per life, whether the prediction or Die comes first. A respawn or a
  // withdrawn prediction clears it.
  deathEffectShown_ = true;
  ShowBody(false);
  // Its reload or throw would go on sounding from the hidden gun.
  if (characterAnimation) characterAnimation->StopUpperBody();
  if (weapons::WeaponsPoolManager* pool = weapons::WeaponsPoolManager::instance(world())) {
    killFXgo = pool->PlayPlayerKillFX(transform().position(), transform().rotation());
  }
  if (BonusAudioSource && !killSXs.empty()) {
    // The index relies on Range leaving out its upper bound: three clips give 0, 1 or 2. Each
    // client picks for itself, so they may hear different clips.
    const auto& clip =
        killSXs[static_cast<size_t>(world().random().Range(0, static_cast<int>(killSXs.size())))];
    if (clip) BonusAudioSource->PlayOneShot(clip);
  }
}

void CharacterMotor::ShowBody(bool show) {
  for (engine::GameObject* part : bodyObjects) {
    if (part) part->SetActive(show);
  }
}

void CharacterMotor::Respawn() {
  if (!IsMine() || !dead_) return;
  // Comes before the call, so RespawnRPC starts its routine on an active object.
  gameObject().SetActive(true);
  Rpc("RespawnRPC", RpcTarget::All);
  if (weapons::BaseWeaponScript* weapon = CurrentWeapon()) weapon->ResetAmmoCount();
}

void CharacterMotor::RespawnRPC() {
  killFXgo = nullptr;
  myDamagers.clear();
  // Cleared before the routine starts, because ApplyHeal at its end refuses a dead character.
  dead_ = false;
  deathEffectShown_ = false;
  predictedDamage_ = 0;
  StartRoutine(RespawnRoutine());
}

engine::Routine CharacterMotor::RespawnRoutine() {
  lastDamagedMeViewId = 0;
  if (characterAnimation) characterAnimation->OnRespawn();
  if (IsMine()) {
    const IMatch* match = IMatch::Of(world());
    // Only the owner moves; the copies follow through the state stream. The capsule is still off
    // from Die, so nothing is in the way of the move.
    if (engine::Transform* point = match ? match->RespawnPoint(myTeam) : nullptr) Teleport(*point);
  }
  if (auto* manager = GetComponent<weapons::PlayerWeaponManager>()) manager->OnRespawn();
  PlayerRespawned.Invoke(*this);
  // Body and capsule return a frame after the move, so they do not show up at the place of death.
  co_await engine::NextFrame();
  ShowBody(true);
  if (characterController) characterController->SetEnabled(true);
  // During this wait the hit points are still 0, unless something heals the character earlier:
  // DamageRPC takes nothing off and MoveStep does not walk. The heal below then ends the
  // protection.
  co_await engine::Seconds(RESPAWN_PROTECTION);
  if (IsMine()) ApplyHeal(static_cast<float>(playerInfo.max_hp));
}

void CharacterMotor::ApplyHeal(float val) {
  if (!IsMine() || dead_) return;
  // Stops at the limit: 80 points plus 50 with a max_hp of 100 give 100. The copies learn the
  // result, not the amount, so a lost or late call does not add up wrongly.
  playerInfo.hitPoints = std::min(playerInfo.hitPoints + val, static_cast<float>(playerInfo.max_hp));
  Rpc("UpdateHP", RpcTarget::All, playerInfo.hitPoints);
}

// Null when the killer has no view any more or was not a character.
CharacterMotor* CharacterMotor::LastKiller() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  const service::NetViewComponent* view = client ? client->FindView(lastKillerId) : nullptr;
  return view ? view->GetComponent<CharacterMotor>() : nullptr;
}

// ---- Pickups ----

void CharacterMotor::OnTriggerEnter(engine::Collider& other) {
  // A vehicle's sensor is told by its tag; anything else touched is tried as a pickup.
  const std::optional<core::VehicleType> kind = SensorKind(other.gameObject().tag());
  if (!kind) {
    OnPickup(other.gameObject());
    return;
  }
  if (!IsMine() || isInCar || !IsAlive()) return;
  auto* car = other.gameObject().GetComponentInParent<IPlayerSittableVehicle>();
  // The tag and the vehicle itself must agree on the kind, and a taken seat is not offered.
  if (!car || car->VehicleKind() != *kind || !car->AreFreeForSitting()) return;
  // This is only an offer; the boarding itself goes through OnEnterCar.
  myCar = car;
  if (auto* window = world().Singleton<core::IGameWindow>()) window->ShowGetInCarBtn(true);
}

void CharacterMotor::OnTriggerExit(engine::Collider& other) {
  if (!IsMine() || !SensorKind(other.gameObject().tag())) return;
  // Walking away from a vehicle takes its offer back: nobody boards from afar.
  auto* car = other.gameObject().GetComponentInParent<IPlayerSittableVehicle>();
  // Drops the offer only if it came from this vehicle; one that another vehicle has made since
  // stays.
  if (car && myCar.Get() == car && !isInCar) myCar = nullptr;
  if (auto* window = world().Singleton<core::IGameWindow>()) window->ShowGetInCarBtn(false);
}

std::optional<core::VehicleType> CharacterMotor::SensorKind(const std::string& tag) {
  if (tag == "CarSensTrigger") return core::VehicleType::Car;
  if (tag == "MotoSensTrigger") return core::VehicleType::Moto;
  if (tag == "HeliSensTrigger") return core::VehicleType::Heli;
  if (tag == "HorseSensTrigger") return core::VehicleType::Horse;
  if (tag == "PlaneSensTrigger") return core::VehicleType::Plane;
  return std::nullopt;
}

// ---- Riding ----

IPlayerSittableVehicle* CharacterMotor::VehicleOfView(int viewId) const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  const service::NetViewComponent* view = client ? client->FindView(viewId) : nullptr;
  return view ? view->GetComponent<IPlayerSittableVehicle>() : nullptr;
}

IPlayerSittableVehicle* CharacterMotor::RiddenVehicle() const {
  // May be null even while isInCar is set, if the vehicle is gone. Callers have to test it.
  return isInCar ? ridden_.Get() : nullptr;
}

void CharacterMotor::OnEnterCar(IPlayerSittableVehicle& car) {
  if (!IsMine() || isInCar) return;
  if (auto* carView = car.GetComponent<service::NetViewComponent>()) {
    carView->RequestOwnership(service::OwnershipReason::Boarding);
  }
  // Noted before the boarding is settled; OnEnterCarRPC and SitIn put -1 back if it fails.
  mySittingCarViewId = car.VehicleViewId();
  // Without a view there is no one to tell, so the handler is called directly.
  if (view_) {
    view_->RPC("OnEnterCarRPC", RpcTarget::All, static_cast<int32_t>(car.VehicleViewId()));
  } else {
    OnEnterCarRPC(car.VehicleViewId());
  }
}

void CharacterMotor::OnLeaveCar(IPlayerSittableVehicle& car) {
  if (!IsMine() || !isInCar) return;
  if (view_) {
    view_->RPC("OnLeaveCarRPC", RpcTarget::All, static_cast<int32_t>(car.VehicleViewId()));
  } else {
    OnLeaveCarRPC(car.VehicleViewId());
  }
}

void CharacterMotor::OnEnterCarRPC(int32_t carViewId) {
  if (isInCar) return;
  IPlayerSittableVehicle* car = VehicleOfView(carViewId);
  // Outside a room views have no ids to look up: our player boards the vehicle it was offered.
  if (!car && IsMine() && myCar && myCar->VehicleViewId() == carViewId) car = myCar.Get();
  if (!car) {
    Warn("boarding of unknown vehicle " + std::to_string(carViewId) + " ignored");
    if (IsMine()) mySittingCarViewId = -1;
    return;
  }
  SitIn(*car, false);
}

// The claim is handed on to the vehicle: false for a boarding as it happens, true when a newly
// joined client rebuilds one that took place earlier.
void CharacterMotor::SitIn(IPlayerSittableVehicle& car, bool claim) {
  // The vehicle decides before anything changes, so a refusal leaves the character on foot with
  // nothing to undo but the noted id.
  if (!car.OnPlayerSitMe(*this, claim)) {
    Warn("boarding of vehicle " + std::to_string(car.VehicleViewId()) + " refused: the seat is not ours");
    if (IsMine()) mySittingCarViewId = -1;
    return;
  }
  isInCar = true;
  mySittingCarViewId = car.VehicleViewId();
  ridden_ = &car;
  engine::Transform* seat = car.SeatPivot();
  // A vehicle without a seat pivot carries the character at its own origin. The local position and
  // rotation are then zeroed to sit exactly there.
  transform().SetParent(seat ? seat : &car.transform(), false);
  transform().SetLocalPosition(Vec3::Zero());
  transform().SetLocalRotation(Quat::Identity());
  if (auto* input = GetComponent<CharacterInputController>()) input->Disable();
  // Switched off so the capsule does not push against the vehicle it sits in.
  if (characterController) characterController->SetEnabled(false);
  // Otherwise the input held at boarding would go on being streamed and drive the run animation.
  moveNormalDir = engine::Vec2(0, 0);
  PlayerSitCar.Invoke(car);
  EnableShadow(false);
}

void CharacterMotor::OnLeaveCarRPC(int32_t carViewId) {
  // A late call about another vehicle must not throw the character out of the present one.
  if (!isInCar || carViewId != mySittingCarViewId) return;
  GetOffHere();
}

void CharacterMotor::GetOffHere() {
  if (!isInCar) return;
  // Fetched before the flag is cleared, since RiddenVehicle returns null once isInCar is false.
  IPlayerSittableVehicle* car = RiddenVehicle();
  // The riding state is cleared before the event and the vehicle are called, so both find the
  // character already on foot.
  isInCar = false;
  mySittingCarViewId = -1;
  ridden_ = nullptr;
  Vec3 position = transform().position();
  float yaw = transform().eulerAngles().y;
  if (car) {
    PlayerLeaveCar.Invoke(*car);
    car->OnPlayerLeaveMe(*this);
    // Two units above the vehicle's origin: one at (5, 1, 0) sets the character down at (5, 3, 0).
    // If the vehicle is gone, the character's own position serves.
    position = car->transform().position() + Vec3(0, 2, 0);
    yaw = car->transform().eulerAngles().y;
  }
  transform().SetParent(nullptr);
  if (IsMine()) {
    if (auto* input = GetComponent<CharacterInputController>()) input->Enable();
    transform().SetPosition(position);
  }
  // Face also removes the tilt taken over from the vehicle, so the character stands upright. A
  // copy keeps its yaw until the stream brings a new one.
  Face(IsMine() ? yaw : transform().eulerAngles().y);
  // Comes last, when the character is clear of the seat and upright.
  if (characterController) characterController->SetEnabled(true);
}

void CharacterMotor::OnPickup(engine::GameObject& pickup) {
  // Only the owner knows its ammo, health, stock and tank: the others wait for its word.
  if (!IsMine()) return;
  const std::string& tag = pickup.tag();
  auto* manager = GetComponent<weapons::PlayerWeaponManager>();
  if (tag == "Ammo") {
    weapons::BaseWeaponScript* weapon = CurrentWeapon();
    // Ammo the weapon does not accept stays on the ground.
    if (weapon && weapon->OnFindAmmo()) TakePickup(pickup, bonusSounds.ammo);
  } else if (tag == "LootGun") {
    // The name of the object is the name of the weapon to add.
    if (manager) manager->AddWeapon(pickup.name());
    TakePickup(pickup, bonusSounds.ammo);
  } else if (const auto grenadeType = GrenadeOf(tag)) {
    // A full stock leaves the grenade lying.
    if (manager && manager->FindedGrenade(1, *grenadeType)) TakePickup(pickup, bonusSounds.ammo);
  } else if (tag == "Life") {
    // At full health the heart is left for someone else.
    if (playerInfo.max_hp - playerInfo.hitPoints > 0) {
      TakePickup(pickup, bonusSounds.lifeHeart);
      ApplyHeal(LIFE_HEAL);
    }
  } else if (tag == "JetPack") {
    // A full tank leaves the fuel lying.
    if (myJetPack && myJetPack->AddFuel(JETPACK_FUEL_BONUS)) TakePickup(pickup, bonusSounds.ammo);
  }
}

void CharacterMotor::TakePickup(engine::GameObject& pickup,
                                const std::shared_ptr<const engine::AudioClip>& clip) {
  if (BonusAudioSource && clip) BonusAudioSource->PlayOneShot(clip);
  IPickups* pickups = IPickups::Of(world());
  // If no pickup service takes charge of the object, it is simply removed from this world.
  if (!pickups || !pickups->Take(pickup, *this)) world().Destroy(pickup);
}

// ---- Match counters ----

void CharacterMotor::AddExp(int exp) {
  // Experience goes to the profile on this device, so a copy of another player must not add to it.
  if (IsMine()) data::StatisticsManager::AddExp(exp, world());
}

bool CharacterMotor::IsThisIdKillerAssist(int damagerId) const {
  return std::find(myDamagers.begin(), myDamagers.end(), damagerId) != myDamagers.end();
}

// Unlike SetScore this also adds to the team's total, so it is meant for newly won points and not
// for values received or reset.
void CharacterMotor::AddScore(int score) {
  playerInfo.score += score;
  if (IMatch* match = IMatch::Of(world())) match->AddTeamScore(score, myTeam);
  ScoreChanged(world()).Invoke(*this);
}

void CharacterMotor::SetScore(int score) {
  playerInfo.score = score;
  ScoreChanged(world()).Invoke(*this);
}

void CharacterMotor::HandleMakeKill() {
  ++fragsCount;
  SynsProps();
  if (IsMine() && characterAudioController) characterAudioController->PlayMakeKillSound();
}

void CharacterMotor::HandleMakeKillAssist() {
  ++playerInfo.killAssistsCount;
  SynsProps();
}

void CharacterMotor::HandleMyDeath() {
  ++playerInfo.deathCount;
  SynsProps();
}

void CharacterMotor::ResetFragsCount() {
  const PeriodCounters before{fragsCount, playerInfo.killAssistsCount, playerInfo.deathCount,
                              playerInfo.score};
  // The listeners get the old values, so this must come before the zeroing. If all four are
  // already 0, there was nothing to restart and no event follows.
  if (before != PeriodCounters{}) CountersRestarted(world()).Invoke(*this, before);
  fragsCount = 0;
  playerInfo.deathCount = 0;
  playerInfo.killAssistsCount = 0;
  SetScore(0);
  SynsProps();
}

void CharacterMotor::ResetOnPlayAgain() {
  if (!IsMine()) return;
  // Has no effect on a character that is still dead.
  ApplyHeal(static_cast<float>(playerInfo.max_hp));
  ResetFragsCount();
  if (myJetPack) myJetPack->AddFuel(0);
}

void CharacterMotor::SynsProps() {
  SendCounters(std::nullopt);
}

void CharacterMotor::SendCounters(std::optional<int> actor) {
  if (!view_) return;
  // Counters wrap at 256 here; the score is clamped to the short range.
  const auto kills = static_cast<uint8_t>(fragsCount & 0xFF);
  // So 257 assists arrive as 1.
  const auto assists = static_cast<uint8_t>(playerInfo.killAssistsCount & 0xFF);
  const auto deaths = static_cast<uint8_t>(playerInfo.deathCount & 0xFF);
  const int16_t score = NetPacking::ToShort(static_cast<float>(playerInfo.score));
  // With an actor the counters go to that one client, as for a joiner; otherwise to all the
  // others.
  if (actor) {
    view_->RPCToPlayer("SynsPropsR", *actor, kills, assists, deaths, score);
  } else {
    view_->RPC("SynsPropsR", RpcTarget::Others, kills, assists, deaths, score);
  }
}

void CharacterMotor::SynsPropsR(uint8_t killsCount, uint8_t assistsCount, uint8_t deathsCount,
                                int16_t score) {
  const PeriodCounters before{fragsCount, playerInfo.killAssistsCount, playerInfo.deathCount,
                              playerInfo.score};
  // A restart has no call of its own: it is recognised by all four values being 0, and the event
  // goes out before the old ones are overwritten.
  const bool restarted = killsCount == 0 && assistsCount == 0 && deathsCount == 0 && score == 0;
  if (restarted && before != PeriodCounters{}) CountersRestarted(world()).Invoke(*this, before);
  fragsCount = killsCount;
  playerInfo.killAssistsCount = assistsCount;
  playerInfo.deathCount = deathsCount;
  // SetScore and not AddScore, or the team would be credited again with each update.
  SetScore(score);
  if (auto* window = world().Singleton<core::IGameWindow>()) window->UpdateFragsCount();
}

void CharacterMotor::OnNewPlayerJoined(CharacterMotor& connectedPlayer) {
  // Each client describes just its own character to the newcomer, so every state is sent by the
  // one that knows it.
  if (!IsMine() || !view_ || !connectedPlayer.netView()) return;
  const int actor = connectedPlayer.netView()->OwnerActor();
  // Our own copy holds the true values already.
  if (actor == view_->OwnerActor()) return;
  // Deaths and assists travel only with the counters: the joiner hears them first, so that the
  // clamped frags below are the last word.
  SendCounters(actor);
  const auto* manager = GetComponent<weapons::PlayerWeaponManager>();
  // With 300 frags the counters above say 44, as 300 wraps at 256, and this call then corrects it
  // to 255.
  view_->RPCToPlayer("UpdStateOnNew", actor, playerInfo.hitPoints, NetPacking::ToByte(fragsCount),
                     NetPacking::ToShort(static_cast<float>(playerInfo.score)),
                     static_cast<int32_t>(mySittingCarViewId),
                     NetPacking::ToByte(manager ? manager->CurrentWeaponIndex : 0));
}

void CharacterMotor::UpdStateOnNew(float newHP, uint8_t frags, int16_t score, int32_t myCurrentSittingCar,
                                   uint8_t gunId) {
  if (IsMine()) return;
  if (!std::isfinite(newHP) || newHP < 0) {
    Warn("joining state refused: hit points " + std::to_string(newHP));
    return;
  }
  // Written directly and not through UpdateHP: a joiner who meets a dead character must not run
  // Die and report that death anew.
  playerInfo.hitPoints = newHP;
  SetScore(score);
  fragsCount = frags;
  // -1 stands for being on foot.
  if (myCurrentSittingCar != -1 && !isInCar) {
    if (IPlayerSittableVehicle* car = VehicleOfView(myCurrentSittingCar)) SitIn(*car, true);
  }
  // Only this copy switches: the owner holds that weapon already.
  if (auto* manager = GetComponent<weapons::PlayerWeaponManager>()) manager->CreateWeaponRPC(gunId);
}

// ---- State stream ----

void CharacterMotor::WriteState(core::StreamWriter& out) {
  const Vec3 position = transform().position();
  // Without an animation or spine bone the pitch is sent as 0, so the sample keeps its seven
  // values.
  const float spine =
      characterAnimation && characterAnimation->topBody ? characterAnimation->topBody->eulerAngles().x : 0.0f;
  for (const float value : {position.x, position.y, position.z}) {
    out.Write(NetPacking::ToShort(value, NetPacking::POSITION_SCALE));
  }
  out.Write(NetPacking::ToShort(transform().eulerAngles().y, NetPacking::ANGLE_SCALE));
  out.Write(NetPacking::ToShort(moveNormalDir.x, NetPacking::INPUT_SCALE));
  out.Write(NetPacking::ToShort(moveNormalDir.y, NetPacking::INPUT_SCALE));
  out.Write(NetPacking::ToShort(spine, NetPacking::ANGLE_SCALE));
}

void CharacterMotor::ReadState(core::StreamReader& in) {
  int16_t values[7];
  // All seven are read before any is used, so a sample that is too short changes nothing.
  for (int16_t& value : values) {
    if (!in.Read(value)) {
      world().logger().Write(engine::LogLevel::Warning, "character " + std::to_string(ViewId()) +
                                                            ": state sample dropped: expected seven shorts");
      return;
    }
  }
  recivedPlayerPos = Vec3(NetPacking::FromShort(values[0], NetPacking::POSITION_SCALE),
                          NetPacking::FromShort(values[1], NetPacking::POSITION_SCALE),
                          NetPacking::FromShort(values[2], NetPacking::POSITION_SCALE));
  recivedPlayerRotY = NetPacking::FromShort(values[3], NetPacking::ANGLE_SCALE);
  // On a copy the input moves nothing, as Update returns early; it feeds GetRunDir for the run
  // animation.
  moveNormalDir = engine::Vec2(NetPacking::FromShort(values[4], NetPacking::INPUT_SCALE),
                               NetPacking::FromShort(values[5], NetPacking::INPUT_SCALE));
  cloneSpineEules = NetPacking::FromShort(values[6], NetPacking::ANGLE_SCALE);
  // Stamped with the time of arrival, not of sending.
  samples::Add(BufferedPositions,
               BufferRecord{recivedPlayerPos, NetworkTime(), cloneSpineEules, recivedPlayerRotY});
}

void CharacterMotor::ApplyBufferedState() {
  // Shows the copy slightly in the past, so that there is usually a later sample to blend towards.
  const samples::Pick pick = samples::Choose(BufferedPositions, NetworkTime() - samples::INTERPOLATION_DELAY);
  switch (pick.kind) {
    case samples::Pick::Kind::Hold:
      return;
    case samples::Pick::Kind::Snap:
      SnapTo(BufferedPositions[pick.index]);
      return;
    case samples::Pick::Kind::Blend:
      break;
  }
  const BufferRecord& a = BufferedPositions[pick.index];
  // Relies on Choose reporting Blend only when the picked sample has a successor.
  const BufferRecord& b = BufferedPositions[pick.index + 1];
  // The stream carries only the yaw, so the copy's present x and z angles go into both ends of the
  // blend.
  const Vec3 euler = transform().eulerAngles();
  q1 = Quat::Euler(euler.x, a.eulerY, euler.z);
  q2 = Quat::Euler(euler.x, b.eulerY, euler.z);
  // With t = 0.25, samples at x = 2 and x = 4 put the copy at 2.5.
  transform().SetPositionAndRotation(Vec3::Lerp(a.pos, b.pos, pick.t), Quat::Slerp(q1, q2, pick.t));
  // Takes the short way round: halfway from 350 to 10 degrees is 0, where a plain mean would give
  // 180.
  SetSpineAngle(engine::Mathf::LerpAngle(a.spineAngle, b.spineAngle, pick.t));
  index = static_cast<int>(pick.index);
  smt = pick.t;
}

void CharacterMotor::SnapTo(const BufferRecord& record) {
  transform().SetPosition(record.pos);
  SetYaw(record.eulerY);
  SetSpineAngle(record.spineAngle);
}

// Sets the character upright, whereas SetYaw below keeps its present x and z angles.
void CharacterMotor::Face(float yaw) {
  transform().SetRotation(Quat::Euler(0, yaw, 0));
}

void CharacterMotor::SetYaw(float yaw) {
  const Vec3 euler = transform().eulerAngles();
  transform().SetRotation(Quat::Euler(euler.x, yaw, euler.z));
}

void CharacterMotor::SetSpineAngle(float degrees) {
  if (characterAnimation) characterAnimation->SetSpineEulers(degrees);
}

// ---- Helpers ----

void CharacterMotor::PlayFootstepSound(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (footstepsAudio && clip) footstepsAudio->PlayOneShot(clip);
}

engine::Animator* CharacterMotor::HolderAnimator() const {
  return characterAnimation ? characterAnimation->animator : nullptr;
}

core::CameraMode CharacterMotor::CameraMode() const {
  const IMatch* match = IMatch::Of(world());
  // Without a match the third-person rules apply, so StartShoot turns the character before it
  // fires.
  return match ? match->CurrentCameraMode() : core::CameraMode::TPS;
}

weapons::BaseWeaponScript* CharacterMotor::CurrentWeapon() const {
  const auto* manager = GetComponent<weapons::PlayerWeaponManager>();
  // Null for a character without a weapon manager; the callers here test for it.
  return manager ? manager->CurrentWeapon : nullptr;
}

void CharacterMotor::Warn(const std::string& text) const {
  world().logger().Write(engine::LogLevel::Warning, "character " + std::to_string(ViewId()) + ": " + text);
}

double CharacterMotor::NetworkTime() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  // Samples are stamped and played back by this one clock, so that their ages can be compared;
  // without a client the world's own time does for both.
  return client ? client->Time() : world().time().time;
}

}  // namespace character
