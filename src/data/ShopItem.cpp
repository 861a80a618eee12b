/*
 * Keeps an item's bought flag in the key-value store and derives from it and the player's level
 * whether the item is locked.
 */
#include "data/ShopItem.h"

#include "data/DataModel.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"

namespace data {

bool ShopItem::IsBought() const {
  return isFreeGood || world().Get<engine::KeyValueStore>().GetInt(StoreKeys::Bought(id)) == 1;
}

void ShopItem::SetIsBought(bool bought) {
  engine::KeyValueStore& store = world().Get<engine::KeyValueStore>();
  store.SetInt(StoreKeys::Bought(id), bought ? 1 : 0);
  store.Save();
}

bool ShopItem::IsLocked() const {
  if (IsBought()) return false;
  const DataModel* catalog = DataModel::instance(world());
  // Reaching the level is enough: with openingLevel 3, index 2 is locked and 3 is not.
  return !catalog || catalog->PlayerLevelIndex() < openingLevel;
}

void ShopItem::Show(bool show) {
  gameObject().SetActive(show);
}

}  // namespace data
