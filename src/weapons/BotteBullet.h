#pragma once

#include "weapons/BaseGrenade.h"

namespace weapons {

// A thrown bottle: it hurts each damage receiver it bumps into (on the client that owns parentView,
// on every client when it has none), never explodes on contact, and is recycled 4.15 s after it was
// spawned.
class BotteBullet : public BaseGrenade {
 public:
  static constexpr float THROW_SPEED = 10;
  static constexpr float LIFE = 4.15f;

  // Ignores its arguments.
  void Throw(float strength, float torque) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  // Set at every spawn, so that a reused bottle goes away too.
  void OnFirstFrame() override;
};

}  // namespace weapons
