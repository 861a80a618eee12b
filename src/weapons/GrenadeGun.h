#pragma once

#include "weapons/BaseWeaponScript.h"

namespace weapons {

// A plain gun whose projectile, a grenade kind, leaves thrown at THROW_STRENGTH and bursts on
// contact.
class GrenadeGun : public BaseWeaponScript {
 public:
  static constexpr float THROW_STRENGTH = 20;

  void CreateBullet(int bulletPivotIndex) override;
};

}  // namespace weapons
