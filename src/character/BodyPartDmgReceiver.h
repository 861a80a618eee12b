#pragma once

#include "character/DamageReciver2.h"
#include "core/BodyPart.h"

namespace character {

class CharacterMotor;

// The damage receiver of one body collider of a character (head or body, tag "BodyPart"): a hit is
// scaled by the part's multiplier and reaches the character as a hit on that part. Projectiles
// choose blood and damage numbers by the tag. Heals are not taken here.
class BodyPartDmgReceiver : public DamageReciver2 {
 public:
  static constexpr const char* TAG = "BodyPart";

  float damageMultiplier = 1;
  // The character this part belongs to; the nearest one up the hierarchy unless set.
  CharacterMotor* myPlayer = nullptr;
  core::BodyPart bodyPart = core::BodyPart::Body;

  void Awake() override;

  void Damage(float damage, int attackerViewId) override;
};

}  // namespace character
