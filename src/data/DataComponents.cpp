/*
 * Tells the component registry which data components there are, under which names, and which of
 * their members can be set by name. RegisterDataComponents is the single entry point; each
 * Register call gives a builder on which the members are chained. The names are plain strings tied
 * to the C++ members only here, so renaming a member does not rename its field, and a new member
 * stays out of the registry until it is added.
 */
#include "data/DataComponents.h"

#include "data/AdsCanvas.h"
#include "data/AdsController.h"
#include "data/BootsShopItem.h"
#include "data/ContentOptimizer.h"
#include "data/DataModel.h"
#include "data/DisableOnWeak.h"
#include "data/FreeCoinsReward.h"
#include "data/LocalStore.h"
#include "data/LocalizatioManager.h"
#include "data/LocalizedLabel.h"
#include "data/LocalizedLabel2.h"
#include "data/NetworkManager.h"
#include "data/ShopItem.h"
#include "data/StorageController.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace data {

namespace {

// Registers T with the fields that shop items share and returns the builder, so that a caller can
// add T's own. For BootsShopItem, &T::id is a pointer to a member of a base class, which Field has
// to accept.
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
  registry.Register<AdsController>("AdsController");
  registry.Register<FreeCoinsReward>("FreeCoinsReward")
      .Field("rewardCoins", &FreeCoinsReward::rewardCoins)
      .Field("mainWindow", &FreeCoinsReward::mainWindow)
      .Field("RewardWindow", &FreeCoinsReward::RewardWindow)
      .Field("FailedLoadWindow", &FreeCoinsReward::FailedLoadWindow)
      .Field("balanceLabel", &FreeCoinsReward::balanceLabel)
      .Field("rewardLabel", &FreeCoinsReward::rewardLabel)
      .Field("rewardLabelSuccess", &FreeCoinsReward::rewardLabelSuccess);
  registry.Register<AdsCanvas>("AdsCanvas")
      .Field("url", &AdsCanvas::url)
      .Field("hasOpened", &AdsCanvas::hasOpened);
  // Only the font name inside EnFont and RuFont is to be set, not the whole member, so each goes
  // through a setter instead of a Field.
  registry.Register<LocalizatioManager>("LocalizatioManager")
      .Property<std::string>("EnFont",
                             [](LocalizatioManager& m, const std::string& font) { m.EnFont.font = font; })
      .Property<std::string>("RuFont",
                             [](LocalizatioManager& m, const std::string& font) { m.RuFont.font = font; });
  registry.Register<LocalizedLabel>("LocalizedLabel")
      .Field("localizationKey", &LocalizedLabel::localizationKey)
      .Field("saveMyFont", &LocalizedLabel::saveMyFont);
  registry.Register<LocalizedLabel2>("LocalizedLabel2")
      .Field("englishText", &LocalizedLabel2::englishText)
      .Field("russianText", &LocalizedLabel2::russianText)
      .Field("spanishText", &LocalizedLabel2::spanishText)
      .Field("portugueseText", &LocalizedLabel2::portugueseText)
      .Field("frenchText", &LocalizedLabel2::frenchText)
      .Field("germanText", &LocalizedLabel2::germanText)
      .Field("saveMyFont", &LocalizedLabel2::saveMyFont);
  RegisterShopItem<ShopItem>(registry, "ShopItem");
  // The helper's builder is still that of BootsShopItem, so its own rightShoe can be chained after
  // the seven shared fields.
  RegisterShopItem<BootsShopItem>(registry, "BootsShopItem").Field("rightShoe", &BootsShopItem::rightShoe);
  registry.Register<ContentOptimizer>("ContentOptimizer")
      .Field("DestroyIfWeakDevice", &ContentOptimizer::DestroyIfWeakDevice)
      .Field("DestroyIfStrongDevice", &ContentOptimizer::DestroyIfStrongDevice);
  registry.Register<DisableOnWeak>("DisableOnWeak");
  registry.Register<NetworkManager>("NetworkManager").Field("configsUrl", &NetworkManager::configsUrl);
}

}  // namespace data
