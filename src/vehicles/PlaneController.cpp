/*
 * Flies the plane by setting the body's rotation and velocity directly at each physics step, on
 * the client with authority. Throttle sets a target speed, and the speed reached decides between
 * rolling and flying. Freeing the seat zeroes the controls.
 */
#include "vehicles/PlaneController.h"

#include <algorithm>

#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"

namespace vehicles {

using engine::Mathf;
using engine::Quat;
using engine::Vec3;

void PlaneController::Awake() {
  Vehicle::Awake();
  if (core::NetView* view = GetComponent<core::NetView>()) {
    view->SetStreamHandlers([this](core::StreamWriter& out) { WritePose(out); },
                            [this](core::StreamReader& in) {
                              Vec3 position, euler;
                              if (ReadPose(in, position, euler) && StreamCounts()) ShowPose(position, euler);
                            });
  }
}

float PlaneController::Speed() const {
  return body_ ? Vec3::Dot(body_->velocity(), transform().forward()) : 0;
}

void PlaneController::FixedUpdate() {
  if (!body_ || body_->isKinematic()) return;
  if (IsAuthority() && Alive()) Fly(world().time().deltaTime);
  LimitSpeed();
}

void PlaneController::Fly(float dt) {
  // liftForce -1 adds 0.5 a second, so a closed throttle is fully open after 2 seconds.
  throttle = Mathf::Clamp01(throttle - liftForce * THROTTLE_RATE * dt);
  // Half throttle aims at 22.5 units a second; from a standstill take-off speed 14 comes after
  // about 2.3 seconds. A throttle under about 0.31 never aims that high.
  const float speed = Mathf::MoveTowards(Speed(), throttle * maxSpeed, ACCELERATION * dt);
  const bool flying = speed >= TAKE_OFF_SPEED;
  // On the ground the nose comes back level; in the air the stick pitches it.
  pitch_ = flying ? Mathf::Clamp(pitch_ + delta.y * PITCH_RATE * dt, -60, 60)
                  : Mathf::MoveTowards(pitch_, 0, PITCH_RATE * dt);
  const float yaw = transform().eulerAngles().y + delta.x * TURN_RATE * dt * (flying ? 1.0f : 0.5f);
  const float roll = flying ? -delta.x * BANK : 0;
  transform().SetRotation(Quat::Euler(pitch_, yaw, roll));
  Vec3 velocity = transform().forward() * speed;
  // Too slow to fly, it keeps what gravity gave it.
  if (!flying) velocity.y = std::min(0.0f, body_->velocity().y);
  body_->SetVelocity(velocity);
  // Rotation is set by hand above, so spin left by a collision must not add to it.
  body_->SetAngularVelocity(Vec3::Zero());
  // In flight the velocity follows the nose alone; gravity would pull it off that line.
  body_->SetUseGravity(!flying);
}

void PlaneController::LimitSpeed() {
  const Vec3 velocity = body_->velocity();
  if (velocity.SqrMagnitude() > maxSpeed * maxSpeed) body_->SetVelocity(velocity.Normalized() * maxSpeed);
}

void PlaneController::OnSeatTaken() {
  // The seat is already given here, so authority means the rider's client; elsewhere the body
  // turns kinematic.
  EnablePhysics(IsAuthority());
}

void PlaneController::OnSeatFreed() {
  delta = engine::Vec2(0, 0);
  liftForce = 0;
  throttle = 0;
}

void PlaneController::AddCrashPhysics() {
  // Flying switched gravity off, and without it the wreck would hang in the air.
  if (body_) body_->SetUseGravity(true);
  Vehicle::AddCrashPhysics();
}

}  // namespace vehicles
