#pragma once

#include <string>
#include <vector>

#include "core/BulletType.h"
#include "engine/math/Vec3.h"

namespace data {

// The values of one upgrade level of a gun.
struct GunParams {
  float damage = 0;           // per projectile or per hit
  float damagePerSecond = 0;  // shown in the shop's gun panel
  float firerate = 0;
  float accurancy = 0;  // shown in the shop's gun panel
  int upgradePrice = 0;
};

// The catalogue record of one gun. Weapon prices, icons and free flags live here: a weapon copies
// them into its shop item when it first fetches its record.
struct GunInfo {
  int price = 0;
  bool isFreeItem = false;
  std::string gunId;  // equals the shop id of the weapon
  core::BulletType bulletType = core::BulletType::GunBullet;
  std::string gunIcon;
  std::vector<GunParams> gunParams;  // entry 0 is level 1
  engine::Vec3 errorDelta;           // spread in degrees: x around the pitch, y around the yaw
  std::string gunTitle;
};

}  // namespace data
