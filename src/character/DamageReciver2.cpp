/*
 * Passes damage and healing on unchanged to one target, looked up at start unless already set, and
 * drops the calls without one.
 */
#include "character/DamageReciver2.h"

#include "core/IDestroyable.h"
#include "engine/GameObject.h"

namespace character {

void DamageReciver2::Start() {
  if (!myTarget) myTarget = GetComponent<core::IDestroyable>();
}

void DamageReciver2::Damage(float damage, int attackerViewId) {
  if (myTarget) myTarget->ApplyDamage(damage, attackerViewId);
}

void DamageReciver2::Heal(float val) {
  if (myTarget) myTarget->ApplyHeal(val);
}

}  // namespace character
