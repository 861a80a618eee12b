#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace weapons {
class BaseWeaponScript;
}

namespace character {

class CharacterMotor;

// On the character's model, beside its animator: the clip events of the "Rooster" controller reach
// the character and the weapon in hand. "ShootEvent" fires a shot, "TwrowGrenadeEvent" releases the
// grenade and "TwrowGrenadeEventEnd" ends the throw (both hide the hand grenade model),
// "ShootCycleEnded", "PlayReloadSound" and "OnReloadFinished" go to the current weapon,
// "MeleeAttackEvent" is a blow of the melee weapon in hand (on the owner), and "ShowArrow" and
// "HideArrow" show and hide a bow's nocked arrow.
class AnimationsEventsHandler : public engine::Component {
 public:
  // The character above the model when not set.
  CharacterMotor* characterMotor = nullptr;
  // Hand grenade model shown during a throw.
  engine::GameObject* grenade = nullptr;

  void Awake() override;

 private:
  weapons::BaseWeaponScript* Weapon() const;
  void HideGrenade();
};

}  // namespace character
