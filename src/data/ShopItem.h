#pragma once

#include <string>

#include "engine/Component.h"

namespace data {

// The purchase record of a purchasable template: characters, weapons, bodyguards, sandbox objects
// and look items. The bought state is kept in the key-value store under the shop id followed by
// "_", so items that share an id share it.
class ShopItem : public engine::Component {
 public:
  std::string id;
  int price = 0;  // coins
  std::string icon;
  bool isFreeGood = false;  // counts as bought without a stored flag
  int openingLevel = 0;     // player level from which the item can be bought
  int experience = 0;       // granted when the item is bought in the shop
  float scaleForShop = 1.0f;

  bool IsBought() const;
  // Stores 1 or 0 under the bought key and saves the store at once.
  void SetIsBought(bool bought);
  // Not bought and the player's level is below openingLevel (also locked when the world has no
  // catalogue to tell the level).
  bool IsLocked() const;
  // Shows or hides the item's object.
  virtual void Show(bool show);
};

}  // namespace data
