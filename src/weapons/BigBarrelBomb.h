#pragma once

#include "weapons/ArmGrenade.h"

namespace weapons {

// A thrown barrel bomb: it flies off at 15 units per second, stands upright, and explodes 3.23 s
// after it was spawned with the grenade blast.
class BigBarrelBomb : public ArmGrenade {
 public:
  static constexpr float THROW_SPEED = 15;
  static constexpr float FUSE = 3.23f;

  // Ignores its arguments.
  void Throw(float strength, float torque) override;
  void Explode() override;

 protected:
  // Set at every spawn, so that a reused bomb goes off too.
  void OnFirstFrame() override;
};

}  // namespace weapons
