#pragma once

#include "engine/physics/LayerMask.h"
#include "weapons/BaseWeaponScript.h"

namespace engine {
class Collider;
}

namespace weapons {

// A weapon that hurts by blows rather than projectiles (its weaponClass is Melee unless its template
// says otherwise, and a melee weapon's holder plays the melee attack, whose clip raises
// "MeleeAttackEvent" instead of shots). The event reaches the weapon (ApplyDamege) only on the
// holder's client: a line of REACH from pivot 0 toward the local player's aim point hits the first
// damage receiver on hitLayers past the holder for damagePerHit, credited to the holder; a body part
// bleeds. A trigger volume under the weapon (MeleeAttackCollider) also deals a blow to each target
// that enters it.
class BaseMeleeWeapon : public BaseWeaponScript {
 public:
  static constexpr float REACH = 1.4f;

  // Used instead of the record's damage.
  float damagePerHit = 12;
  engine::LayerMask hitLayers = engine::LayerMask::All();

  BaseMeleeWeapon() { weaponClass = WeaponClass::Melee; }

  void ApplyDamege() override;
  // Blows reach REACH and take no rounds; one of Gun class (the bow) shoots projectiles as a gun does.
  float Reach() const override {
    return weaponClass == WeaponClass::Melee ? REACH : BaseWeaponScript::Reach();
  }
  bool UsesRounds() const override { return weaponClass != WeaponClass::Melee; }
  // A collider entered the weapon's trigger volume: one blow, on the holder's client, to a target
  // root (a damage receiver that is not a hit box) other than the holder itself.
  void ContactBlow(engine::Collider& other);
};

}  // namespace weapons
