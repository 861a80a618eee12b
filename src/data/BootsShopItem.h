#pragma once

#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace data {

// The shop item of a pair of shoes: the item's object is the left shoe, rightShoe the other one.
class BootsShopItem : public ShopItem {
 public:
  engine::Ref<engine::GameObject> rightShoe;

  // Shows or hides both shoes.
  void Show(bool show) override;
};

}  // namespace data
