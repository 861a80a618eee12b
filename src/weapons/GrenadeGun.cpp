/*
 * Throws the projectile that the base class creates.
 */
#include "weapons/GrenadeGun.h"

#include "weapons/BaseGrenade.h"

namespace weapons {

void GrenadeGun::CreateBullet(int bulletPivotIndex) {
  BaseWeaponScript::CreateBullet(bulletPivotIndex);
  // The cast gives null for any other projectile kind, which stays as created.
  if (auto* grenade = dynamic_cast<BaseGrenade*>(currentBullet.Get())) {
    grenade->Throw(THROW_STRENGTH, 0);
    grenade->explodeOnContact = true;
  }
}

}  // namespace weapons
