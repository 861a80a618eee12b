#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace data {
class ShopItem;
}

namespace menus {

class ItemIcon;

// One entry of the shop's item list, on a fresh row of the list: its picture frame ("Icon"), the
// item's name ("Name") and price ("Price", "bought" once bought), and the lock badge ("Lock") with the
// opening level ("Lock/Level").
class ShopItemButton : public engine::Component {
 public:
  engine::GameObject* icon = nullptr;
  engine::Text* nameLabel = nullptr;
  engine::Text* priceLabel = nullptr;
  engine::GameObject* lockImg = nullptr;
  engine::Text* openeingLevelText = nullptr;

  // The component on a row, wired to the row's children.
  static ShopItemButton& Attach(engine::GameObject& row);

  // Fills the row for the item at the player's level: the lock badge shows while the item's opening
  // level is at least that level (also at the opening level itself, where buying is allowed, and for
  // bought items).
  void SetData(const data::ShopItem& item, const ItemIcon& picture, int playerLevel);
};

}  // namespace menus
