/*
 * Launches a grenade through its rigidbody and decides which touches set it off. Awake saves the
 * template's values, OnSpawn puts them back and stills the body, and Throw then sets it moving.
 * Explode here only recycles; a subclass that hurts calls DamageInRadius before that.
 */
#include "weapons/BaseGrenade.h"

#include "core/IDamageReciver.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace weapons {

BaseGrenade::BaseGrenade() {
  damage = 5;
  lifeTime = 2;
}

void BaseGrenade::Awake() {
  body_ = GetComponent<engine::Rigidbody>();
  templateDamage_ = damage;
  templateExplodeOnContact_ = explodeOnContact;
  ExposeMethod("Explode", [this] { Explode(); });
}

void BaseGrenade::OnSpawn() {
  damage = templateDamage_;
  explodeOnContact = templateExplodeOnContact_;
  if (body_) {
    // A reused body may still carry its last motion. Throw replaces the velocity but only adds to
    // the spin, so old spin would pile up.
    body_->SetVelocity(engine::Vec3::Zero());
    body_->SetAngularVelocity(engine::Vec3::Zero());
  }
  BaseBulletScript::OnSpawn();
}

void BaseGrenade::OnDisable() {
  // A fuse set for this throw must not go off in the next one.
  CancelInvoke();
}

void BaseGrenade::Throw(float strength, float torque) {
  if (!body_) return;
  body_->SetVelocity(transform().forward() * strength);
  body_->AddTorque(engine::Vec3(0, 0, torque), engine::ForceMode::Impulse);
}

void BaseGrenade::OnCollisionEnter(const engine::Collision& collision) {
  // A contact reported after the grenade went inactive must not explode it a second time.
  if (IsRecycled() || !collision.collider) return;
  // Leaving the thrower's hand, it touches the thrower first.
  if (IsShooters(*collision.collider)) return;
  if (explodeOnContact || collision.collider->gameObject().tag() == "Player") {
    // The pending fuse is dropped first, so that one throw gives one explosion.
    CancelInvoke("Explode");
    Explode();
  }
}

void BaseGrenade::Explode() {
  OnRecycle();
}

void BaseGrenade::DamageInRadius() {
  // Only values below zero stop here; a damage of 0 still goes through the blast.
  if (damage < 0 || !ParentViewAppliesDamageHere()) return;
  DamageInBlast(transform().position(), damageRadius, damage, ParentViewIdOrNone());
}

}  // namespace weapons
