#pragma once

#include "weapons/BaseGrenade.h"

namespace weapons {

// A thrown molotov bottle: it tumbles off at 25 units per second and bursts on its first collision of
// any kind, with the blast where it burst.
class MolotovBullet : public BaseGrenade {
 public:
  static constexpr float THROW_SPEED = 25;

  // Ignores its arguments.
  void Throw(float strength, float torque) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace weapons
