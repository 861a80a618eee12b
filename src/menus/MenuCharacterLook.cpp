/*
 * Translates the menu's look kinds into calls on the clothing component of the same object. The
 * component is looked up on each call rather than kept, so no pointer to it can go stale here. A
 * new LookKind needs a case in both switches.
 */
#include "menus/MenuCharacterLook.h"

#include "character/PlayerClothingManager.h"
#include "engine/GameObject.h"

namespace menus {

character::PlayerClothingManager* MenuCharacterLook::Clothing() const {
  return GetComponent<character::PlayerClothingManager>();
}

std::vector<data::ShopItem*> MenuCharacterLook::Items(LookKind kind) {
  const character::PlayerClothingManager* clothing = Clothing();
  if (!clothing) return {};
  switch (kind) {
    case LookKind::Hat:
      return clothing->AllHats();
    case LookKind::Eyes:
      return clothing->AllEyes();
    case LookKind::Beak:
      return clothing->AllBeaks();
    case LookKind::Shoes:
      return clothing->AllShoes();
  }
  // Reached only by a value outside the four kinds, which lists nothing.
  return {};
}

void MenuCharacterLook::Wear(LookKind kind, std::string_view id) {
  character::PlayerClothingManager* clothing = Clothing();
  if (!clothing) return;
  switch (kind) {
    case LookKind::Hat:
      clothing->WearHat(id);
      break;
    case LookKind::Eyes:
      clothing->WearEyes(id);
      break;
    // The beak kind is worn through WearSmile, although its items come from AllBeaks.
    case LookKind::Beak:
      clothing->WearSmile(id);
      break;
    case LookKind::Shoes:
      clothing->WearShoes(id);
      break;
  }
}

}  // namespace menus
