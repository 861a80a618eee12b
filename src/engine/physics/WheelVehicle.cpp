/*
 * Stores the wheel list and driver inputs, and reads results back from a Bullet ray-cast vehicle
 * that the physics state manages between OnEnable and OnDisable. Both state_ and its
 * raycastVehicle can be null, so each query checks them and has a fallback.
 */
#include "engine/physics/WheelVehicle.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

WheelVehicle::~WheelVehicle() = default;

int WheelVehicle::AddWheel(const WheelSettings& settings) {
  wheels_.push_back(settings);
  return wheelCount() - 1;
}

void WheelVehicle::SetThrottle(float throttle) {
  throttle_ = Mathf::Clamp(throttle, -1.0f, 1.0f);
}

void WheelVehicle::SetBrake(float brake) {
  brake_ = Mathf::Clamp01(brake);
}

void WheelVehicle::SetSteering(float steering) {
  steering_ = Mathf::Clamp(steering, -1.0f, 1.0f);
}

float WheelVehicle::speedKmh() const {
  return state_ && state_->raycastVehicle ? state_->raycastVehicle->getCurrentSpeedKmHour() : 0.0f;
}

WheelPose WheelVehicle::GetWheelPose(int index) const {
  const Transform& t = transform();
  if (index < 0 || index >= wheelCount()) return {t.position(), t.rotation()};
  // The list can hold more wheels than the Bullet car has, so the index is checked against both.
  if (state_ && state_->raycastVehicle && index < state_->raycastVehicle->getNumWheels()) {
    btRaycastVehicle& car = *state_->raycastVehicle;
    // False takes the chassis pose of the last step rather than an interpolated one.
    car.updateWheelTransform(index, false);
    const btTransform& pose = car.getWheelTransformWS(index);
    return {FromBullet(pose.getOrigin()), FromBullet(pose.getRotation())};
  }
  // Not simulated yet: hanging at rest below its mount.
  const WheelSettings& wheel = wheels_[index];
  // An upright car with a mount at height 1 and rest length 0.3 shows the wheel centre at 0.7.
  return {t.TransformPoint(wheel.position) - t.up() * wheel.suspensionRestLength, t.rotation()};
}

bool WheelVehicle::IsWheelGrounded(int index) const {
  if (!state_ || !state_->raycastVehicle || index < 0 || index >= state_->raycastVehicle->getNumWheels()) {
    return false;
  }
  return state_->raycastVehicle->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

void WheelVehicle::OnEnable() {
  world().Get<Physics>().state_->AddVehicle(*this);
}

void WheelVehicle::OnDisable() {
  if (Physics* physics = world().Find<Physics>()) physics->state_->RemoveVehicle(*this);
}

}  // namespace engine
