#pragma once

namespace core {

// Something that can be hurt and healed: characters, vehicles, bots, bodyguards, loot boxes, sandbox
// objects and explodable objects. A collider reaches it through its damage receiver (IDamageReciver).
// attackerViewId is the NetView id of whoever dealt the damage (the shooting character or the vehicle
// or object that owns the weapon); 0 when there is none.
class IDestroyable {
 public:
  virtual ~IDestroyable() = default;

  virtual void ApplyDamage(float damage, int attackerViewId) = 0;
  virtual void ApplyHeal(float val) = 0;
};

}  // namespace core
