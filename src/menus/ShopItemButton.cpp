/*
 * Fills one row of the shop's list: Attach finds the row's children by name once, and SetData
 * writes an item into them, as often as the item's state changes.
 */
#include "menus/ShopItemButton.h"

#include <string>
#include <string_view>

#include "data/LocalizatioManager.h"
#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "menus/ItemIcon.h"

namespace menus {

namespace {

engine::GameObject* Child(engine::GameObject& row, std::string_view name) {
  engine::Transform* found = row.transform().Find(name);
  return found ? &found->gameObject() : nullptr;
}

engine::Text* ChildText(engine::GameObject& row, std::string_view name) {
  engine::GameObject* child = Child(row, name);
  return child ? child->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// Adds a new component on each call, so call it once per row. A child that is missing leaves its
// pointer null, and SetData skips that part.
ShopItemButton& ShopItemButton::Attach(engine::GameObject& row) {
  auto& button = row.AddComponent<ShopItemButton>();
  button.icon = Child(row, "Icon");
  button.nameLabel = ChildText(row, "Name");
  button.priceLabel = ChildText(row, "Price");
  button.lockImg = Child(row, "Lock");
  button.openeingLevelText = ChildText(row, "Lock/Level");
  return button;
}

void ShopItemButton::SetData(const data::ShopItem& item, const ItemIcon& picture, int playerLevel) {
  if (icon) picture.Draw(*icon);
  if (nameLabel) nameLabel->text = item.id;
  // The price gives way to the bought text, so the row must be filled again after a purchase.
  if (priceLabel)
    priceLabel->text = item.IsBought() ? data::InterfaceText(world(), "bought") : std::to_string(item.price);
  if (lockImg) lockImg->SetActive(item.openingLevel >= playerLevel);
  if (openeingLevelText) openeingLevelText->text = std::to_string(item.openingLevel);
}

}  // namespace menus
