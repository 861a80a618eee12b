#pragma once

#include "engine/Component.h"

namespace weapons {

class BaseMeleeWeapon;

// On a trigger volume under a melee weapon: whatever enters it takes the weapon's contact blow. The
// weapon's template and animation decide when the volume's object is active.
class MeleeAttackCollider : public engine::Component {
 public:
  // Found among its ancestors on creation.
  BaseMeleeWeapon* melee = nullptr;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace weapons
