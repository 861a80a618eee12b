#include "vehicles/HelicopterController.h"

#include <cmath>

#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"

namespace vehicles {

using engine::Vec3;

namespace {

// Pitch and roll 0, the yaw kept.
void Level(engine::Transform& t) {
  t.SetRotation(engine::Quat::Euler(0, t.eulerAngles().y, 0));
}

}  // namespace

void HelicopterController::Awake() {
  Vehicle::Awake();
  if (!camPivot) camPivot = &transform();
  if (core::NetView* view = GetComponent<core::NetView>()) {
    view->SetStreamHandlers([this](core::StreamWriter& out) { WritePose(out); },
                            [this](core::StreamReader& in) {
                              Vec3 position, euler;
                              if (ReadPose(in, position, euler) && StreamCounts()) ShowPose(position, euler);
                            });
  }
}

void HelicopterController::FixedUpdate() {
  // A wreck falls as it may.
  if (!body_ || body_->isKinematic() || crashed) return;
  const float dt = world().time().deltaTime;
  transform().SetRotation(
      engine::Quat::Euler(0, transform().eulerAngles().y + delta.x * dt * rotationSpeed, 0));
  Vec3 velocity = transform().forward() * (delta.y * horizSpeed);
  velocity.y = vertSpeed * liftForce;
  body_->SetVelocity(velocity);
  body_->SetAngularVelocity(Vec3::Zero());
}

void HelicopterController::EnablePhysics(bool enable) {
  Vehicle::EnablePhysics(enable);
  if (!enable && IsMine() && !isBusyByPlayer) {
    Level(transform());
    if (heliBody) Level(heliBody->transform());
  }
}

void HelicopterController::OnSeatTaken() {
  EnablePhysics(IsAuthority());
}

void HelicopterController::OnSeatFreed() {
  delta = engine::Vec2(0, 0);
  liftForce = 0;
}

void HelicopterController::AddCrashPhysics() {
  if (body_) body_->SetUseGravity(true);
  Vehicle::AddCrashPhysics();
}

float HelicopterController::Throttle() const {
  return std::fmax(std::fabs(liftForce), std::fmax(std::fabs(delta.x), std::fabs(delta.y)));
}

}  // namespace vehicles
