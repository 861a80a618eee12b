#include "data/DataComponents.h"

#include "data/BootsShopItem.h"
#include "data/ContentOptimizer.h"
#include "data/DataModel.h"
#include "data/DisableOnWeak.h"
#include "data/LocalStore.h"
#include "data/NetworkManager.h"
#include "data/ShopItem.h"
#include "data/StorageController.h"
#include "engine/templates/ComponentRegistry.h"

namespace data {

namespace {

template <class T>
engine::ComponentTypeBuilder<T> RegisterShopItem(engine::ComponentRegistry& registry, std::string name) {
  auto builder = registry.Register<T>(std::move(name));
  builder.Field("id", &T::id)
      .Field("price", &T::price)
      .Field("icon", &T::icon)
      .Field("isFreeGood", &T::isFreeGood)
      .Field("openingLevel", &T::openingLevel)
      .Field("experience", &T::experience)
      .Field("scaleForShop", &T::scaleForShop);
  return builder;
}

}  // namespace

void RegisterDataComponents(engine::ComponentRegistry& registry) {
  registry.Register<StorageController>("StorageController");
  registry.Register<LocalStore>("LocalStore");
  registry.Register<DataModel>("DataModel");
  RegisterShopItem<ShopItem>(registry, "ShopItem");
  RegisterShopItem<BootsShopItem>(registry, "BootsShopItem").Field("rightShoe", &BootsShopItem::rightShoe);
  registry.Register<ContentOptimizer>("ContentOptimizer")
      .Field("DestroyIfWeakDevice", &ContentOptimizer::DestroyIfWeakDevice)
      .Field("DestroyIfStrongDevice", &ContentOptimizer::DestroyIfStrongDevice);
  registry.Register<DisableOnWeak>("DisableOnWeak");
  registry.Register<NetworkManager>("NetworkManager").Field("configsUrl", &NetworkManager::configsUrl);
}

}  // namespace data
