#pragma once

#include "weapons/BaseBulletScript.h"

namespace engine {
class Rigidbody;
struct Collision;
}  // namespace engine

namespace weapons {

// A thrown grenade, moved by physics. It has no per-frame step and no life check: it ends only by
// Explode() (also callable by name as the delayed call "Explode"). On touching a character, or
// anything when explodeOnContact is set, it explodes at once. Its blast damages every receiver within
// damageRadius by the same amount, the thrower included, on the client that owns parentView (on
// every client when it has none); a negative damage (smoke) hurts no one.
class BaseGrenade : public BaseBulletScript {
 public:
  bool explodeOnContact = false;
  float damageRadius = 5;

  BaseGrenade();

  virtual void Explode();
  virtual void DamageInRadius();
  // Velocity forward * strength and a torque impulse of (0, 0, torque) in world axes.
  virtual void Throw(float strength, float torque);

  void Awake() override;
  // Also puts back the template's damage and explodeOnContact, which a launcher may have changed on
  // the same instance.
  void OnSpawn() override;
  void OnDisable() override;
  void Update() override {}
  // Trigger volumes (a thrower's own hit boxes, pickups, zones) do not end a grenade: its blast does.
  void OnTriggerEnter(engine::Collider&) override {}
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  engine::Rigidbody* body() const { return body_; }

 private:
  engine::Rigidbody* body_ = nullptr;
  float templateDamage_ = 5;
  bool templateExplodeOnContact_ = false;
};

}  // namespace weapons
