/*
 * Flies the helicopter by setting its velocity and heading outright, and streams its pose and gun
 * aim. The input controller sets delta and liftForce, and FixedUpdate turns them into motion while
 * the body is not kinematic. On copies ReadState stores the streamed aim, and FollowGunAim eases
 * the gun towards it each frame. Once crashed, the steering stops and gravity takes over.
 */
#include "vehicles/HelicopterController.h"

#include <cmath>

#include "core/NetPacking.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/HeliInputController.h"
#include "weapons/BaseWeaponScript.h"

namespace vehicles {

using engine::Mathf;
using engine::Vec3;

namespace {

// Pitch and roll 0, the yaw kept.
void Level(engine::Transform& t) {
  t.SetRotation(engine::Quat::Euler(0, t.eulerAngles().y, 0));
}

// An angle of the gun's aim in the stream: half degrees up from the bottom of its reach, which fits a
// byte (GUN_YAW either side is 240 steps) and keeps the straight aim exact.
constexpr float GUN_AIM_STEP = 0.5f;

// A yaw of 15 within -60 to 60 packs as (15 + 60) / 0.5 = 150 and unpacks to exactly 15. Clamping
// first keeps the step count from going negative.
uint8_t AngleToByte(float angle, float min, float max) {
  return core::NetPacking::ToByte(std::round((Mathf::Clamp(angle, min, max) - min) / GUN_AIM_STEP));
}

// The byte can hold more steps than the range has: 255 would mean a yaw of 67.5, so the result is
// clamped to 60.
float ByteToAngle(uint8_t packed, float min, float max) {
  return Mathf::Clamp(min + packed * GUN_AIM_STEP, min, max);
}

}  // namespace

void HelicopterController::Awake() {
  Vehicle::Awake();
  if (!camPivot) camPivot = &transform();
  if (core::NetView* view = GetComponent<core::NetView>()) {
    view->SetStreamHandlers([this](core::StreamWriter& out) { WriteState(out); },
                            [this](core::StreamReader& in) { ReadState(in); });
  }
}

void HelicopterController::Update() {
  Vehicle::Update();
  FollowGunAim();
}

void HelicopterController::WriteState(core::StreamWriter& out) const {
  WritePose(out);
  // ReadState makes the same test, so the two aim bytes travel only for a helicopter with a gun,
  // and both ends must agree on whether there is one.
  if (!gunController) return;
  const Vec3 aim = gunController->transform().localEulerAngles();
  out.Write(
      AngleToByte(Mathf::DeltaAngle(0, aim.y), -HeliInputController::GUN_YAW, HeliInputController::GUN_YAW));
  out.Write(AngleToByte(Mathf::DeltaAngle(0, aim.x), HeliInputController::GUN_PITCH_UP,
                        HeliInputController::GUN_PITCH_DOWN));
}

void HelicopterController::ReadState(core::StreamReader& in) {
  Vec3 position, euler;
  if (!ReadPose(in, position, euler) || !StreamCounts()) return;
  ShowPose(position, euler);
  uint8_t yaw = 0, pitch = 0;
  if (!gunController || !in.Read(yaw) || !in.Read(pitch)) return;
  // Stored as pitch, then yaw, to match the x and y Euler axes, although the stream carries yaw
  // first.
  streamedGunAim_ =
      engine::Vec2(ByteToAngle(pitch, HeliInputController::GUN_PITCH_UP, HeliInputController::GUN_PITCH_DOWN),
                   ByteToAngle(yaw, -HeliInputController::GUN_YAW, HeliInputController::GUN_YAW));
  followsGunAim_ = true;
}

void HelicopterController::FollowGunAim() {
  // The rider's client aims the gun itself; a copy it becomes later waits for the next stream.
  if (IsAuthority()) followsGunAim_ = false;
  if (!gunController || !followsGunAim_) return;
  engine::Transform& gun = gunController->transform();
  const Vec3 now = gun.localEulerAngles();
  // The exponential makes the easing independent of the frame rate: two short frames close the
  // same share of the gap as one frame of their total length.
  const float t = 1 - std::exp(-GUN_FOLLOW_RATE * world().time().deltaTime);
  gun.SetLocalEulerAngles(Vec3(Mathf::LerpAngle(now.x, streamedGunAim_.x, t),
                               Mathf::LerpAngle(now.y, streamedGunAim_.y, t), now.z));
}

void HelicopterController::FixedUpdate() {
  // A wreck falls as it may.
  if (!body_ || body_->isKinematic() || crashed) return;
  const float dt = world().time().deltaTime;
  // Rebuilding the rotation from the yaw alone also clears any pitch or roll a collision has given
  // the body.
  transform().SetRotation(
      engine::Quat::Euler(0, transform().eulerAngles().y + delta.x * dt * rotationSpeed, 0));
  Vec3 velocity = transform().forward() * (delta.y * horizSpeed);
  // Set after the forward part, which it overrides in y. As the whole velocity is replaced at
  // every step, no lift means no climbing or sinking.
  velocity.y = vertSpeed * liftForce;
  body_->SetVelocity(velocity);
  body_->SetAngularVelocity(Vec3::Zero());
}

void HelicopterController::EnablePhysics(bool enable) {
  Vehicle::EnablePhysics(enable);
  // Only the owner levels the machine, and only an empty one; a copy takes its attitude from the
  // stream.
  if (!enable && IsMine() && !isBusyByPlayer) {
    Level(transform());
    if (heliBody) Level(heliBody->transform());
  }
}

void HelicopterController::OnSeatTaken() {
  EnablePhysics(IsAuthority());
}

void HelicopterController::OnSeatFreed() {
  // With the inputs at zero, the next physics step that steers the body brings it to a halt.
  delta = engine::Vec2(0, 0);
  liftForce = 0;
}

void HelicopterController::AddCrashPhysics() {
  // A wreck is no longer steered by FixedUpdate, so gravity has to bring it down.
  if (body_) body_->SetUseGravity(true);
  Vehicle::AddCrashPhysics();
}

float HelicopterController::Throttle() const {
  // The strongest input counts, whatever its direction: lift -1 with the stick at 0.3 gives 1.
  return std::fmax(std::fabs(liftForce), std::fmax(std::fabs(delta.x), std::fabs(delta.y)));
}

}  // namespace vehicles
