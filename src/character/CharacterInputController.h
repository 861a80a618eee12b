#pragma once

#include "engine/Component.h"

namespace character {

// Marks a character that walks under the player's control: boarding a vehicle disables it and
// leaving enables it again. It does nothing by itself.
class CharacterInputController : public engine::Component {
 public:
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
};

}  // namespace character
