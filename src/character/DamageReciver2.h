#pragma once

#include "core/IDamageReciver.h"
#include "engine/Component.h"

namespace core {
class IDestroyable;
}

namespace character {

// The damage receiver of a collider whose object is itself the target: every weapon, projectile,
// explosion and damage zone that hits the collider calls it, and it passes the call on to the
// IDestroyable of its own object (found on its first frame). Without one it does nothing. The
// character carries one on its root, beside the movement capsule.
class DamageReciver2 : public engine::Component, public core::IDamageReciver {
 public:
  core::IDestroyable* myTarget = nullptr;

  void Start() override;

  void Damage(float damage, int attackerViewId) override;
  void Heal(float val) override;
};

}  // namespace character
