#pragma once

#include "weapons/BaseMeleeWeapon.h"

namespace engine {
class GameObject;
}

namespace weapons {

// The bow: a melee weapon whose nocked arrow shows between the holder's animation events "ShowArrow"
// and "HideArrow".
class Bow : public BaseMeleeWeapon {
 public:
  // The nocked arrow model.
  engine::GameObject* arrow = nullptr;
  // The string lines.
  engine::GameObject* arrowLines = nullptr;

  void ShowArrow();
  void HideArrow();
};

}  // namespace weapons
