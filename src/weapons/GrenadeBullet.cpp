/*
 * Launches a physics-driven grenade at each spawn and explodes it on collision. Awake finds the
 * body that OnFirstFrame needs.
 */
#include "weapons/GrenadeBullet.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

namespace weapons {

void GrenadeBullet::Awake() {
  body_ = GetComponent<engine::Rigidbody>();
  if (!body_) {
    world().logger().Write(engine::LogLevel::Warning, "GrenadeBullet on \"" + gameObject().name() +
                                                          "\" has no Rigidbody and is not launched");
  }
}

void GrenadeBullet::OnFirstFrame() {
  if (!body_) return;
  engine::Transform& t = transform();
  // The tilt comes before the velocity, which is taken from the new forward direction.
  t.SetRotation(engine::Quat::AngleAxis(LAUNCH_PITCH, t.right()) * t.rotation());
  // Spin left from an earlier flight would otherwise add to the torque impulse below.
  body_->SetAngularVelocity(engine::Vec3::Zero());
  body_->SetVelocity(t.forward() * speed);
  body_->AddTorque(t.TransformDirection(engine::Vec3(LAUNCH_SPIN, 0, 0)), engine::ForceMode::Impulse);
}

void GrenadeBullet::OnCollisionEnter(const engine::Collision&) {
  if (IsRecycled()) return;
  Explode();
}

}  // namespace weapons
