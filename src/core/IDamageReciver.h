#pragma once

namespace core {

// The collider side of the damage entry point: every weapon, projectile and explosion looks this up on
// the collider it hit and calls it. attackerViewId is the NetView id of the attacker (the shooting
// character, or the vehicle, bot or object that owns the weapon); 0 when there is none.
class IDamageReciver {
 public:
  virtual ~IDamageReciver() = default;

  virtual void Damage(float damage, int attackerViewId) = 0;
  virtual void Heal(float val) = 0;
};

}  // namespace core
