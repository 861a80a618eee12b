/*
 * Names the kinds of projectile as one-byte values with explicit numbers.
 */
#pragma once

#include <cstdint>

namespace core {

enum class BulletType : uint8_t {
  GunBullet = 0,
  Missile_1 = 1,
  Grenade = 2,
  Arrow = 3,
  SmokeGrenade = 4,
  MolotovGrenade = 5,
  BlasterBullet = 6,
  GrenadeGunBullet = 7,
};

}  // namespace core
