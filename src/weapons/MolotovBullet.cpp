/*
 * Throws a bottle by giving it a velocity and a spin, and bursts it on its first collision.
 */
#include "weapons/MolotovBullet.h"

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/WeaponsPoolManager.h"

namespace weapons {

void MolotovBullet::Throw(float, float) {
  if (!body()) return;
  body()->SetVelocity(transform().forward() * THROW_SPEED);
  body()->AddTorque(engine::Vec3(199, 114, 298), engine::ForceMode::Impulse);
}

void MolotovBullet::OnCollisionEnter(const engine::Collision&) {
  // A further collision reported after the burst finds the bottle recycled, so it bursts once per
  // throw.
  if (IsRecycled()) return;
  if (WeaponsPoolManager* pool = WeaponsPoolManager::instance(world())) {
    pool->ShowBulletHitFX(transform().position(), engine::Vec3::Up(), core::BulletType::Grenade);
  }
  Explode();
  // Recycling leaves the bottle where it burst.
  DamageInRadius();
}

}  // namespace weapons
