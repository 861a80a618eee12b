/*
 * Passes hits on one body collider to its character, scaled: 40 damage at multiplier 2 arrives as
 * 80; without a character they are dropped.
 */
#include "character/BodyPartDmgReceiver.h"

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"

namespace character {

void BodyPartDmgReceiver::Awake() {
  if (!myPlayer) myPlayer = GetComponentInParent<CharacterMotor>();
}

void BodyPartDmgReceiver::Damage(float damage, int attackerViewId) {
  if (myPlayer) myPlayer->ApplyDamage(damage * damageMultiplier, bodyPart, attackerViewId);
}

}  // namespace character
