#pragma once

#include "engine/World.h"

namespace weapons {

class PlayerWeaponManager;

// The match the weapons are used in, as they see it: the match controller implements it and registers
// as the world's IWeaponsMatch while its scene lasts.
class IWeaponsMatch {
 public:
  // The world's match, or null.
  static IWeaponsMatch* Of(engine::World& world) { return world.Singleton<IWeaponsMatch>(); }

  virtual ~IWeaponsMatch() = default;
  // The weapon manager of the local player's character, or null while there is none.
  virtual PlayerWeaponManager* LocalWeaponManager() const = 0;
};

}  // namespace weapons
