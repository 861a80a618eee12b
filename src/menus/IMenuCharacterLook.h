#pragma once

#include <string_view>
#include <vector>

namespace data {
class ShopItem;
}

namespace menus {

// The four kinds of worn items.
enum class LookKind { Hat, Eyes, Beak, Shoes };

// What the shop needs of the look of the menu character: the items of each kind it can wear, and
// wearing one by its shop id. It is the character's look component's to give (on the menu
// character's root); without one the look tabs are empty and wearing does nothing.
class IMenuCharacterLook {
 public:
  virtual ~IMenuCharacterLook() = default;
  virtual std::vector<data::ShopItem*> Items(LookKind kind) = 0;
  virtual void Wear(LookKind kind, std::string_view id) = 0;
};

}  // namespace menus
