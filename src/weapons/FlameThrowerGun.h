#pragma once

#include "weapons/BaseWeaponScript.h"

namespace engine {
class GameObject;
}

namespace weapons {

// The flame thrower: each shot event of its holder is a burst of short line tests instead of a
// projectile, on every client. The jet shows while it fires and the pilot flame while it does not;
// only the holder's client applies the record's damage to what a burst reaches. It uses no rounds.
class FlameThrowerGun : public BaseWeaponScript {
 public:
  // The start of a burst lies this far ahead of the weapon; the side and upper tries this far off
  // the straight end.
  static constexpr float NOZZLE_OFFSET = 0.25f;
  static constexpr float SIDE_OFFSET = 0.4f;

  // The jet and the pilot flame: effect objects, shown while they play.
  engine::GameObject* fireFlameAttack = nullptr;
  engine::GameObject* fireFlameIdle = nullptr;
  // Reach in units.
  float attackDist = 5;

  void Start() override;
  // A burst: the lines from NOZZLE_OFFSET ahead to attackDist ahead, then the same end moved right,
  // left and up by SIDE_OFFSET, until one hits.
  void PushBullet() override;
  void StopShooting() override;
  float Reach() const override { return attackDist; }
  bool UsesRounds() const override { return false; }
};

}  // namespace weapons
