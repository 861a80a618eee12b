/*
 * Extends showing a shop item to its optional second object.
 */
#include "data/BootsShopItem.h"

namespace data {

void BootsShopItem::Show(bool show) {
  ShopItem::Show(show);
  if (rightShoe) rightShoe->SetActive(show);
}

}  // namespace data
