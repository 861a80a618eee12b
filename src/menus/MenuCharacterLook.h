#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "menus/IMenuCharacterLook.h"

namespace character {
class PlayerClothingManager;
}

namespace menus {

// The menu character's look through the rooster's own look component (its PlayerClothingManager on
// the same object): the hats, eyes, beaks and shoes it carries, and wearing one of them. Added to the
// menu character when it is built; without a look component it lists nothing and wears nothing.
class MenuCharacterLook : public engine::Component, public IMenuCharacterLook {
 public:
  std::vector<data::ShopItem*> Items(LookKind kind) override;
  void Wear(LookKind kind, std::string_view id) override;

 private:
  character::PlayerClothingManager* Clothing() const;
};

}  // namespace menus
