/*
 * Passes colliders that enter the volume on to its melee weapon.
 */
#include "weapons/MeleeAttackCollider.h"

#include "engine/GameObject.h"
#include "weapons/BaseMeleeWeapon.h"

namespace weapons {

void MeleeAttackCollider::Awake() {
  // A weapon already assigned is kept.
  if (!melee) melee = GetComponentInParent<BaseMeleeWeapon>();
}

void MeleeAttackCollider::OnTriggerEnter(engine::Collider& other) {
  if (melee) melee->ContactBlow(other);
}

}  // namespace weapons
