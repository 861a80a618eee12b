#pragma once

namespace engine {
class ComponentRegistry;
}

namespace data {

// Makes the profile, wallet, catalogue and shop item components available to scene and template
// files: "StorageController", "LocalStore", "DataModel", "ShopItem" (fields id, price, icon,
// isFreeGood, openingLevel, experience, scaleForShop) and "BootsShopItem" (also rightShoe).
void RegisterDataComponents(engine::ComponentRegistry& registry);

}  // namespace data
