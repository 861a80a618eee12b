#include "character/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "character/CharacterAnimation.h"
#include "character/CharacterAudioController.h"
#include "character/JetPack.h"
#include "core/GameMode.h"
#include "core/NetPacking.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "hud/GameWindow.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetworkClient.h"

namespace character {

using core::NetPacking;
using core::RpcTarget;
using engine::Quat;
using engine::Vec3;

namespace {

// The character events of one world.
struct CharacterEvents : engine::WorldService {
  explicit CharacterEvents(engine::World&) {}
  core::Event<CharacterMotor&> ScoreChanged;
};

// Slower than this (units per second) the capsule counts as standing still.
constexpr float STILL_SPEED = 0.01f;
// What a character tells a joining player about its weapon while it carries no weapon manager:
// the first weapon.
constexpr uint8_t FIRST_WEAPON_INDEX = 0;

const char* TeamName(core::TeamID team) {
  switch (team) {
    case core::TeamID::TeamA:
      return "TeamA";
    case core::TeamID::TeamB:
      return "TeamB";
    case core::TeamID::None:
      break;
  }
  return "None";
}

float YawTowards(const Vec3& from, const Vec3& to) {
  return Quat::LookRotation(to - from).EulerAngles().y;
}

}  // namespace

core::Event<CharacterMotor&>& CharacterMotor::ScoreChanged(engine::World& world) {
  return world.Get<CharacterEvents>().ScoreChanged;
}

// ---- Lifecycle ----

void CharacterMotor::Awake() {
  view_ = GetComponent<core::NetView>();
  if (!characterController) characterController = GetComponent<engine::CharacterController>();
  if (!characterAnimation) characterAnimation = GetComponent<CharacterAnimation>();
  if (!characterAudioController) characterAudioController = GetComponent<CharacterAudioController>();
  const float scale = match::GameController::globalScaleKoeff(world());
  transform().SetLocalScale(Vec3(scale, scale, scale));
  RegisterCalls();
}

void CharacterMotor::Start() {
  StartRoutine(StartUp());
}

engine::Routine CharacterMotor::StartUp() {
  playerInfo.hitPoints = static_cast<float>(playerInfo.max_hp);
  engine::World& w = world();
  if (IsMine()) {
    data::StorageController* storage = data::StorageController::instance(w);
    service::NetworkClient* client = w.Find<service::NetworkClient>();
    if (storage && client) client->SetNickname(storage->PlayerName());
  } else {
    co_await engine::Until([&w] { return match::GameController::instance(w) != nullptr; });
  }
  if (hud::GameWindow* window = hud::GameWindow::instance(w)) window->HideWaitingOtherPlayersPanel(0);
  co_await engine::NextFrame();
  currentSpeed = SpeedValue;
  ApplySkinClothing();
  if (match::GameController* controller = match::GameController::instance(w)) {
    controller->OnPlayerConnected(*this);
  }
  if (footstepsAudio) footstepsAudio->Stop();
}

void CharacterMotor::OnDestroy() {
  if (match::GameController* controller = match::GameController::instance(world())) {
    controller->OnOtherPlayerDisconnected(*this);
  }
}

void CharacterMotor::ApplySkinClothing() {
  if (!view_ || view_->SpawnData().empty()) return;
  const std::vector<uint8_t>& spawnData = view_->SpawnData();
  playerInfo.name = OwnerNickname();
  if (spawnData[0] <= static_cast<uint8_t>(core::TeamID::TeamB)) {
    myTeam = static_cast<core::TeamID>(spawnData[0]);
  } else {
    world().logger().Write(engine::LogLevel::Warning,
                           "character " + std::to_string(ViewId()) + ": spawn data team " +
                               std::to_string(spawnData[0]) + " is not a team; it stays without one");
  }
  const std::string team = TeamName(myTeam);
  gameObject().SetName(IsMine() ? "-------OurPlayer-------" + team + "_" + playerInfo.name
                                : "Player_" + team + "__" + playerInfo.name);
}

std::string CharacterMotor::OwnerNickname() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  if (!client) return playerInfo.name;
  if (IsMine()) return client->Nickname();
  const service::PlayerInfo* owner = client->FindPlayer(view_->OwnerActor());
  return owner ? owner->nickname : playerInfo.name;
}

int CharacterMotor::ViewId() const {
  return view_ ? view_->ViewId() : 0;
}

bool CharacterMotor::IsMine() const {
  return !view_ || view_->IsOwnedLocally();
}

void CharacterMotor::RegisterCalls() {
  if (!view_) return;
  auto on = [this](const char* name, void (CharacterMotor::*handler)()) {
    view_->On(name, std::function<void()>([this, handler] { (this->*handler)(); }));
  };
  on("OnStartJetFlyingRPC", &CharacterMotor::OnStartJetFlyingRPC);
  on("OnStopJetFlyingRPC", &CharacterMotor::OnStopJetFlyingRPC);
  on("EnterPauseModeRPC", &CharacterMotor::EnterPauseModeRPC);
  on("OutFromPauseModeRPC", &CharacterMotor::OutFromPauseModeRPC);
  on("StartShootRPC", &CharacterMotor::StartShootRPC);
  on("StopShootingRPC", &CharacterMotor::StopShootingRPC);
  // Shots and thrown grenades are taken by the character's weapons and the projectile pool; a
  // character without them drops these calls.
  view_->On("PushBulletRPC", std::function<void(Vec3, Vec3, float)>([](Vec3, Vec3, float) {}));
  view_->On("ThrowBulletRPC", std::function<void(Vec3, Vec3, float)>([](Vec3, Vec3, float) {}));
  view_->On("ThrowGrenadeEvR", std::function<void(Vec3, Vec3, uint8_t)>([](Vec3, Vec3, uint8_t) {}));
  view_->On("ThrowGrenadeRPC", std::function<void(uint8_t)>([this](uint8_t type) { ThrowGrenadeRPC(type); }));
  view_->On("UpdateHP", std::function<void(float)>([this](float newHP) { UpdateHP(newHP); }));
  view_->On("UpdStateOnNew", std::function<void(float, uint8_t, int16_t, int32_t, uint8_t)>(
                                 [this](float hp, uint8_t frags, int16_t score, int32_t car, uint8_t gun) {
                                   UpdStateOnNew(hp, frags, score, car, gun);
                                 }));
  view_->On("SynsPropsR", std::function<void(uint8_t, uint8_t, uint8_t, int16_t)>(
                              [this](uint8_t kills, uint8_t assists, uint8_t deaths, int16_t score) {
                                SynsPropsR(kills, assists, deaths, score);
                              }));
  view_->SetStreamHandlers([this](core::StreamWriter& out) { WriteState(out); },
                           [this](core::StreamReader& in) { ReadState(in); });
}

// ---- Frame ----

void CharacterMotor::Update() {
  if (isPaused || !IsMine()) return;
  MovementStartCheck();
  UpdateVerticalSpeed();
  MoveStep();
  MarkEnemies();
}

void CharacterMotor::LateUpdate() {
  if (!IsMine() && !isInCar) ApplyBufferedState();
  if (!isPaused) ShadowPass();
}

void CharacterMotor::MovementStartCheck() {
  if ((prevVelocityX == 0 && moveNormalDir.x != 0) || (prevVelocityY == 0 && moveNormalDir.y != 0)) {
    OnRunStart();
  }
  prevVelocityX = moveNormalDir.x;
  prevVelocityY = moveNormalDir.y;
}

void CharacterMotor::UpdateVerticalSpeed() {
  const float dt = world().time().deltaTime;
  if (IsGrounded()) {
    if (timeInAir > LANDING_SOUND_AIR_TIME) PlayFootstepSound(bonusSounds.grounded);
    timeInAir = 0;
    // Still falling after the landing: stop, so the speed cycles just below -1 on the ground.
    if (vertVelocity < -1 && !isJetFlying) vertVelocity = 0;
  } else {
    timeInAir += dt;
  }
  if (!isJetFlying) vertVelocity = std::max(vertVelocity - gravity * dt, -MAX_NEGATIVE_SPEED_VALUE);
}

void CharacterMotor::MoveStep() {
  if (playerInfo.hitPoints <= 0 || isInCar || !characterController) return;
  // The input is not normalised: (1, 1) walks sqrt(2) times as fast.
  const Vec3 direction = transform().rotation() * Vec3(moveNormalDir.x, 0, moveNormalDir.y);
  const Vec3 horizontal = direction * currentSpeed;
  bufMoveDir = Vec3(horizontal.x, vertVelocity, horizontal.z);
  characterController->Move(bufMoveDir * world().time().deltaTime);
}

void CharacterMotor::MarkEnemies() {
  match::GameController* controller = match::GameController::instance(world());
  if (!controller) return;
  const bool teamFight = net::MultiplayerController::gameType(world()) == core::GameMode::TeamFight;
  const engine::Physics& physics = world().Get<engine::Physics>();
  const Vec3 position = transform().position();
  const float now = static_cast<float>(world().time().time);
  for (const engine::Ref<CharacterMotor>& entry : controller->Players) {
    CharacterMotor* other = entry.Get();
    if (!other) break;
    if (teamFight && controller->IsTeamMate(other->myTeam)) {
      other->lastAtGunPointTime = now;
      continue;
    }
    const Vec3 towards = other->transform().position() - position;
    if (towards == Vec3::Zero()) continue;
    const auto hit = physics.Raycast(position + Vec3::Up(), towards, MARKING_DISTANCE,
                                     engine::LayerMask::All(), engine::QueryTriggers::Ignore);
    if (hit && hit->collider && hit->collider->GetComponent<CharacterMotor>())
      other->lastAtGunPointTime = now;
  }
}

void CharacterMotor::ShadowPass() {
  if (!shadowPlane) return;
  const Vec3 position = transform().position();
  const auto hit = world().Get<engine::Physics>().Linecast(position + Vec3(0, SHADOW_CAST_ABOVE, 0),
                                                           position - Vec3(0, SHADOW_CAST_BELOW, 0),
                                                           shadowPlaneLayers, engine::QueryTriggers::Ignore);
  shadowPlane->SetActive(hit.has_value());
  if (!hit) return;
  shadowPlane->transform().SetPositionAndRotation(hit->point + hit->normal * SHADOW_LIFT,
                                                  Quat::LookRotation(hit->normal));
}

void CharacterMotor::EnableShadow(bool enable) {
  if (shadowPlane) shadowPlane->SetActive(enable);
}

// ---- Movement ----

bool CharacterMotor::IsGrounded() const {
  return characterController && characterController->isGrounded();
}

void CharacterMotor::Jump() {
  StartRoutine(JumpRoutine());
}

engine::Routine CharacterMotor::JumpRoutine() {
  for (int check = 0; check < JUMP_CHECK_FRAMES; ++check) {
    if (check > 0) co_await engine::NextFrame();
    if (IsGrounded()) {
      vertVelocity = jumpSpeed;
      PlayFootstepSound(bonusSounds.jump);
      co_return;
    }
  }
}

void CharacterMotor::SetTargetAndLookPoint(const Vec3& point, core::CamMode camMode) {
  TargetAndLookPoint = point;
  const bool moving = characterController && characterController->velocity().Magnitude() > STILL_SPEED;
  if (moving || camMode == core::CamMode::TPSnear || isNowShooting) {
    Face(YawTowards(transform().position(), point));
  }
}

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

engine::Routine CharacterMotor::RotateToTargetPoint(std::function<void()> actionOnRotationComplete) {
  // The first-person camera sets the yaw itself.
  if (CameraMode() == core::CameraMode::FPS) co_return;
  const Quat target = Quat::LookRotation(TargetAndLookPoint - transform().position());
  const float targetYaw = target.EulerAngles().y;
  float delta = std::fabs(transform().eulerAngles().y - targetYaw);
  while (delta > AIM_TOLERANCE) {
    const float maxDegrees = TURN_SPEED * world().time().deltaTime;
    Face(Quat::RotateTowards(transform().rotation(), target, maxDegrees).EulerAngles().y);
    delta = std::fabs(transform().eulerAngles().y - targetYaw);
    isInRotatingState = true;
    co_await engine::NextFrame();
  }
  isInRotatingState = false;
  if (actionOnRotationComplete) actionOnRotationComplete();
}

void CharacterMotor::OnRunStart() {
  StartRoutine(RotateToTargetPoint({}));
}

void CharacterMotor::OnStartJetFlying() {
  OnStartJetFlyingRPC();
  Rpc("OnStartJetFlyingRPC", RpcTarget::Others);
}

void CharacterMotor::OnStopJetFlying() {
  OnStopJetFlyingRPC();
  Rpc("OnStopJetFlyingRPC", RpcTarget::Others);
}

void CharacterMotor::OnStartJetFlyingRPC() {
  isJetFlying = true;
  if (myJetPack) myJetPack->StartEngine();
}

void CharacterMotor::OnStopJetFlyingRPC() {
  isJetFlying = false;
  if (myJetPack) myJetPack->StopEngine();
}

// ---- Pause ----

void CharacterMotor::EnterPauseMode() {
  isPaused = true;
  if (IsMine()) {
    match::ArenaScript* arena = match::ArenaScript::instance(world());
    if (!isInCar && arena && arena->HiddenPoint) Teleport(*arena->HiddenPoint);
    StopShooting();
  }
  Rpc("EnterPauseModeRPC", RpcTarget::All);
  if (characterAnimation) characterAnimation->EnterPauseMode();
}

void CharacterMotor::OutFromPauseMode() {
  isPaused = false;
  if (!isInCar && IsMine()) {
    match::ArenaScript* arena = match::ArenaScript::instance(world());
    engine::Transform* point = arena ? arena->GetTeamRespawnPoint(myTeam) : nullptr;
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
  if (characterAnimation) characterAnimation->OnRespawn();
}

void CharacterMotor::Teleport(const engine::Transform& point) {
  transform().SetPositionAndRotation(point.position(), point.rotation());
  world().Get<engine::Physics>().SyncTransforms();
}

// ---- Shooting relay ----

void CharacterMotor::StartShoot(float /*holdStrength*/) {
  if (isNowShooting) return;
  if (CameraMode() == core::CameraMode::TPS) {
    if (isInRotatingState) return;
    if (HorizontalDeltaAngleToTarget() > AIM_TOLERANCE) {
      StartRoutine(RotateToTargetPoint([this] { StartShoot(0); }));
      return;
    }
  }
  isNowShooting = true;
  StartShootRPC();
  Rpc("StartShootRPC", RpcTarget::Others);
}

void CharacterMotor::StopShooting() {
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

// The weapon manager starts its current weapon here; a character without weapons has none to start.
void CharacterMotor::StartShootRPC() {}

void CharacterMotor::StopShootingRPC() {
  isNowShooting = false;
}

void CharacterMotor::PushBulletForRPC(const Vec3& pos, const Vec3& rot, float timeSinceGameStart) {
  Rpc("PushBulletRPC", RpcTarget::All, pos, rot, timeSinceGameStart);
}

void CharacterMotor::ThrowBulletForRPC(const Vec3& pos, const Vec3& rot, float strength) {
  Rpc("ThrowBulletRPC", RpcTarget::All, pos, rot, strength);
}

// Grenades are counted by the weapon manager: a character without one has none of any type, so
// nothing is thrown.
void CharacterMotor::ThrowGrenade(int /*grenadeType*/) {}

void CharacterMotor::ThrowGrenadeRPC(uint8_t grenadeType) {
  bufGrenadeType = grenadeType;
  if (characterAnimation) characterAnimation->ThrowGrenade();
}

void CharacterMotor::ThrowGrenadeAnimEvent() {
  if (!IsMine() || !grenagePivot) return;
  Rpc("ThrowGrenadeEvR", RpcTarget::All, grenagePivot->position(), grenagePivot->forward(), bufGrenadeType);
}

// ---- Health and counters ----

void CharacterMotor::ApplyHeal(float val) {
  if (!IsMine()) return;
  playerInfo.hitPoints = std::min(playerInfo.hitPoints + val, static_cast<float>(playerInfo.max_hp));
  Rpc("UpdateHP", RpcTarget::All, playerInfo.hitPoints);
}

void CharacterMotor::UpdateHP(float newHP) {
  playerInfo.hitPoints = newHP;
}

bool CharacterMotor::IsThisIdKillerAssist(int damagerId) const {
  return std::find(myDamagers.begin(), myDamagers.end(), damagerId) != myDamagers.end();
}

void CharacterMotor::AddScore(int score) {
  playerInfo.score += score;
  if (match::GameController* controller = match::GameController::instance(world())) {
    controller->AddTeamScore(score, myTeam);
  }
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
  fragsCount = 0;
  playerInfo.deathCount = 0;
  playerInfo.killAssistsCount = 0;
  SetScore(0);
  SynsProps();
}

void CharacterMotor::ResetOnPlayAgain() {
  if (!IsMine()) return;
  ApplyHeal(static_cast<float>(playerInfo.max_hp));
  ResetFragsCount();
  if (myJetPack) myJetPack->AddFuel(0);
}

void CharacterMotor::SynsProps() {
  // Counters wrap at 256 here; the score is clamped to the short range.
  Rpc("SynsPropsR", RpcTarget::Others, static_cast<uint8_t>(fragsCount & 0xFF),
      static_cast<uint8_t>(playerInfo.killAssistsCount & 0xFF),
      static_cast<uint8_t>(playerInfo.deathCount & 0xFF),
      NetPacking::ToShort(static_cast<float>(playerInfo.score)));
}

void CharacterMotor::SynsPropsR(uint8_t killsCount, uint8_t assistsCount, uint8_t deathsCount,
                                int16_t score) {
  fragsCount = killsCount;
  playerInfo.killAssistsCount = assistsCount;
  playerInfo.deathCount = deathsCount;
  SetScore(score);
  if (hud::GameWindow* window = hud::GameWindow::instance(world())) window->UpdateFragsCount();
}

void CharacterMotor::OnNewPlayerJoined(CharacterMotor& connectedPlayer) {
  if (!IsMine() || !view_ || !connectedPlayer.netView()) return;
  view_->RPCToPlayer("UpdStateOnNew", connectedPlayer.netView()->OwnerActor(), playerInfo.hitPoints,
                     NetPacking::ToByte(fragsCount),
                     NetPacking::ToShort(static_cast<float>(playerInfo.score)),
                     static_cast<int32_t>(mySittingCarViewId), FIRST_WEAPON_INDEX);
}

void CharacterMotor::UpdStateOnNew(float newHP, uint8_t frags, int16_t score, int32_t /*myCurrentSittingCar*/,
                                   uint8_t /*gunId*/) {
  playerInfo.hitPoints = newHP;
  SetScore(score);
  fragsCount = frags;
}

// ---- State stream ----

void CharacterMotor::WriteState(core::StreamWriter& out) {
  const Vec3 position = transform().position();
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
  moveNormalDir = engine::Vec2(NetPacking::FromShort(values[4], NetPacking::INPUT_SCALE),
                               NetPacking::FromShort(values[5], NetPacking::INPUT_SCALE));
  cloneSpineEules = NetPacking::FromShort(values[6], NetPacking::ANGLE_SCALE);
  BufferedPositions.push_back({recivedPlayerPos, NetworkTime(), cloneSpineEules, recivedPlayerRotY});
  if (BufferedPositions.size() > MAX_BUFFERED_POSITIONS) BufferedPositions.erase(BufferedPositions.begin());
}

void CharacterMotor::ApplyBufferedState() {
  if (BufferedPositions.empty()) return;
  if (BufferedPositions.size() == 1) {
    SnapTo(BufferedPositions.front());
    return;
  }
  const double renderTime = NetworkTime() - INTERPOLATION_DELAY;
  int found = -1;
  for (int i = static_cast<int>(BufferedPositions.size()) - 1; i >= 0; --i) {
    if (BufferedPositions[i].time < renderTime) {
      found = i;
      break;
    }
  }
  if (found < 0) return;  // everything is newer than the render time: hold the pose
  if (found == static_cast<int>(BufferedPositions.size()) - 1) {
    SnapTo(BufferedPositions.back());  // never extrapolate
    return;
  }
  const BufferRecord& a = BufferedPositions[found];
  const BufferRecord& b = BufferedPositions[found + 1];
  const float t = engine::Mathf::Clamp01(static_cast<float>((renderTime - a.time) / (b.time - a.time)));
  const Vec3 euler = transform().eulerAngles();
  q1 = Quat::Euler(euler.x, a.eulerY, euler.z);
  q2 = Quat::Euler(euler.x, b.eulerY, euler.z);
  transform().SetPositionAndRotation(Vec3::Lerp(a.pos, b.pos, t), Quat::Slerp(q1, q2, t));
  SetSpineAngle(engine::Mathf::LerpAngle(a.spineAngle, b.spineAngle, t));
  index = found;
  smt = t;
}

void CharacterMotor::SnapTo(const BufferRecord& record) {
  transform().SetPosition(record.pos);
  SetYaw(record.eulerY);
  SetSpineAngle(record.spineAngle);
}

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

core::CameraMode CharacterMotor::CameraMode() const {
  const match::GameController* controller = match::GameController::instance(world());
  return controller ? controller->cameraMode : core::CameraMode::TPS;
}

double CharacterMotor::NetworkTime() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  return client ? client->Time() : world().time().time;
}

}  // namespace character
