/*
 * Explodes on a timer started at spawn, whether or not it was thrown.
 */
#include "weapons/BigBarrelBomb.h"

#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace weapons {

void BigBarrelBomb::OnFirstFrame() {
  // Forward becomes world forward here, so Throw has to run earlier to use the spawn heading.
  transform().SetRotation(engine::Quat::Identity());
  Invoke("Explode", FUSE);
}

void BigBarrelBomb::Throw(float, float) {
  if (body()) body()->SetVelocity(transform().forward() * THROW_SPEED);
}

void BigBarrelBomb::Explode() {
  ShowBlast(core::BulletType::Grenade);
  DamageInRadius();
  OnRecycle();
}

}  // namespace weapons
