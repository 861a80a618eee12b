#pragma once

#include <memory>
#include <string_view>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace data {

class IPurchaseService;
class ShopItem;
struct PurchasedProduct;

// The coin wallet. The balance lives in the key-value store ("Currency", -1 before the wallet was
// ever set up); the wallet's state and events belong to the world, so every copy of the component
// shares them and they outlive scene loads. The operations are static and act on the given world
// (the current one by default).
//
// On the first frame of a wallet: the first in a world gives a fresh profile its 10 coins and 1
// experience point, every one reports the balance to analytics ("Currency"), and in a development
// build every one gives 9999 coins. The first one also connects the purchase service, which delivers
// again every coin pack bought but not yet credited.
class LocalStore : public engine::Component {
 public:
  static constexpr int START_BALANCE = 10;
  static constexpr int START_EXPERIENCE = 1;
  static constexpr int DEVELOPMENT_GRANT = 9999;
  static constexpr int REAL_MONEY_MARK = 9;  // the stored "HasEverBoughtByRealMoney" that reads true
  // The store products of the coin packs are this prefix followed by one of the PACKS endings.
  static constexpr std::string_view PRODUCT_PREFIX = "com.roosterarena";
  struct CoinsPack {
    std::string_view ending;
    int coins;
  };
  static constexpr CoinsPack PACKS[] = {
      {".100coins", 100}, {".300coins", 300}, {".1000coins", 1000}, {".100000coins", 10000000}};

  static LocalStore* instance(engine::World& world = engine::World::Current());
  // Raised after every balance write, with the new balance.
  static core::Event<int>& CurrencyBalanceChanged(engine::World& world = engine::World::Current());
  // Raised after a coin pack bought with real money has been credited.
  static core::Event<>& IAPCompleted(engine::World& world = engine::World::Current());

  static int currencyBalance(engine::World& world = engine::World::Current());
  static void SetCurrencyBalance(int balance, engine::World& world = engine::World::Current());
  // Adds n coins (any sign), saturating at the int range.
  static void GiveMoney(int n, engine::World& world = engine::World::Current());
  // Pays for a catalogue item of the item's world: false, changing nothing, when the balance is below
  // the price; otherwise marks the item bought, takes the price and saves the store at once.
  static bool BuyItem(ShopItem& item);
  static bool HasEverBoughtByRealMoney(engine::World& world = engine::World::Current());
  static void SetHasEverBoughtByRealMoney(bool bought, engine::World& world = engine::World::Current());
  static bool isAdsDisabled(engine::World& world = engine::World::Current());

  // The coins of the pack a product id names by its ending; 0 for any other id.
  static int CoinsOfPack(std::string_view productId);
  // The world's purchase service: the local stand-in unless another was installed.
  static IPurchaseService& purchaseService(engine::World& world = engine::World::Current());
  // Installs the purchase service, before the first wallet's first frame connects it.
  static void UsePurchaseService(std::unique_ptr<IPurchaseService> service,
                                 engine::World& world = engine::World::Current());
  // A purchase completed: credits the pack's coins and marks real money spent (also for another
  // product), keeps the transaction id with them in one save, raises IAPCompleted, then confirms the
  // purchase to the service. A transaction already credited is only confirmed again; none (null)
  // or one without a transaction id credits nothing (the latter refused with an error line). True when
  // this call credited the purchase.
  static bool OnCoinsPackPurchaced(const PurchasedProduct* product,
                                   engine::World& world = engine::World::Current());
  // In the menu scene, the shop (an IShop singleton) shows what the purchase changed.
  static void UpdateAfterIAP(engine::World& world = engine::World::Current());

  void Awake() override;
  void Start() override;
};

}  // namespace data
