#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/InventoryCategoryType.h"

namespace engine {
class GameObject;
}

namespace data {

// One sandbox object of a category. The numbers are stamped by the catalogue's one-time
// preparation (until then they are 0 and the template name is empty); a copy spawned from the
// template carries them.
struct InventoryCategoryItem {
  // The catalogue's inactive object for the template: named after it, with its ShopItem when the
  // object is purchasable.
  engine::GameObject* object = nullptr;
  uint8_t id = 0;  // position in the category's list
  uint8_t categoryId = 0;
  InventoryCategoryType category = InventoryCategoryType::Props;
  std::string templateName;
};

// A sandbox object category, shown as one tab of the sandbox catalogue.
struct InventoryCategory {
  uint8_t id = 0;  // the category's number, stored in saved layouts
  InventoryCategoryType categoryType = InventoryCategoryType::Props;
  std::string icon;
  std::string name;
  std::vector<InventoryCategoryItem> items;  // in display order
};

}  // namespace data
