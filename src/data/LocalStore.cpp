/*
 * Keeps the coin balance and the real-money flag in the key-value store and turns delivered
 * purchases into coins. UsePurchaseService subscribes to the service; each delivery runs through
 * OnCoinsPackPurchaced and, if credited, on to UpdateAfterIAP. Shared state sits in the world's
 * LocalStoreState, which lets Start set up the profile and connect the service once per world.
 * SetCurrencyBalance raises its event but does not save.
 */
#include "data/LocalStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/DataModel.h"
#include "data/IShop.h"
#include "data/LocalAnalytics.h"
#include "data/LocalPurchaseService.h"
#include "data/LocalStoreState.h"
#include "data/ShopItem.h"
#include "data/StorageController.h"
#include "data/StoreKeys.h"
#include "engine/store/KeyValueStore.h"

namespace data {

LocalStore* LocalStore::instance(engine::World& world) {
  return world.Get<LocalStoreState>().instance.Get();
}

core::Event<int>& LocalStore::CurrencyBalanceChanged(engine::World& world) {
  return world.Get<LocalStoreState>().CurrencyBalanceChanged;
}

core::Event<>& LocalStore::IAPCompleted(engine::World& world) {
  return world.Get<LocalStoreState>().IAPCompleted;
}

// The fallback -1 stands for a wallet never set up, which Start looks for.
int LocalStore::currencyBalance(engine::World& world) {
  return world.Get<engine::KeyValueStore>().GetInt(StoreKeys::CURRENCY, -1);
}

void LocalStore::SetCurrencyBalance(int balance, engine::World& world) {
  world.Get<engine::KeyValueStore>().SetInt(StoreKeys::CURRENCY, balance);
  // Raised after the write, so a listener that reads the balance back gets the new one.
  CurrencyBalanceChanged(world).Invoke(balance);
}

void LocalStore::GiveMoney(int n, engine::World& world) {
  // Summed in 64 bits because an int sum could overflow: 2147483600 + 9999 is clamped to
  // 2147483647.
  const int64_t sum = static_cast<int64_t>(currencyBalance(world)) + n;
  SetCurrencyBalance(static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max())),
                     world);
}

bool LocalStore::BuyItem(ShopItem& item) {
  engine::World& world = item.world();
  const int balance = currencyBalance(world);
  if (balance < item.price) return false;
  // The bought flag and the coins taken reach the file in one save: a process killed meanwhile
  // never keeps the item without having paid for it.
  engine::KeyValueStore& store = world.Get<engine::KeyValueStore>();
  store.SetInt(StoreKeys::Bought(item.id), 1);
  // Balance listeners run here, before the save, and already find the item marked as bought.
  SetCurrencyBalance(balance - item.price, world);
  store.Save();
  return true;
}

bool LocalStore::HasEverBoughtByRealMoney(engine::World& world) {
  return world.Get<engine::KeyValueStore>().GetInt(StoreKeys::HAS_EVER_BOUGHT_BY_REAL_MONEY) ==
         REAL_MONEY_MARK;
}

void LocalStore::SetHasEverBoughtByRealMoney(bool bought, engine::World& world) {
  world.Get<engine::KeyValueStore>().SetInt(StoreKeys::HAS_EVER_BOUGHT_BY_REAL_MONEY,
                                            bought ? REAL_MONEY_MARK : 0);
}

bool LocalStore::isAdsDisabled(engine::World& world) {
  return HasEverBoughtByRealMoney(world);
}

// Only the ending counts, its dot included: "com.roosterarena.300coins" gives 300,
// "com.roosterarena.5300coins" gives 0.
int LocalStore::CoinsOfPack(std::string_view productId) {
  for (const CoinsPack& pack : PACKS) {
    if (productId.ends_with(pack.ending)) return pack.coins;
  }
  return 0;
}

IPurchaseService& LocalStore::purchaseService(engine::World& world) {
  LocalStoreState& state = world.Get<LocalStoreState>();
  if (!state.purchases) UsePurchaseService(std::make_unique<LocalPurchaseService>(world), world);
  return *state.purchases;
}

void LocalStore::UsePurchaseService(std::unique_ptr<IPurchaseService> service, engine::World& world) {
  LocalStoreState& state = world.Get<LocalStoreState>();
  // The old subscription goes before the assignment below destroys the service it belongs to.
  state.purchaseCompleted.Reset();
  state.purchases = std::move(service);
  state.purchaseCompleted =
      state.purchases->PurchaseCompleted.Subscribe([&world](const PurchasedProduct& product) {
        // A repeated delivery returns false and does not refresh the shop.
        if (OnCoinsPackPurchaced(&product, world)) UpdateAfterIAP(world);
      });
}

bool LocalStore::OnCoinsPackPurchaced(const PurchasedProduct* product, engine::World& world) {
  if (!product) return false;
  engine::Logger& log = world.logger();
  log.Write(engine::LogLevel::Debug, "PROD = " + product->id);
  // Without an id there is no key to recognise a repeat by, and a second delivery would be
  // credited again.
  if (product->transactionId.empty()) {
    log.Write(engine::LogLevel::Error, "A purchase without a transaction id is not credited: " + product->id);
    return false;
  }
  engine::KeyValueStore& store = world.Get<engine::KeyValueStore>();
  const std::string credited = StoreKeys::CreditedPurchase(product->transactionId);
  // Reached when an earlier delivery was credited but its confirmation did not take effect, for
  // instance after a kill between the save and the confirmation.
  if (store.GetInt(credited) == 1) {
    log.Write(engine::LogLevel::Debug, "Purchase " + product->transactionId + " was credited before");
    purchaseService(world).ConfirmPendingPurchase(product->transactionId);
    return false;
  }
  // The coins, the flag and the transaction reach the file in one save: after a kill the purchase
  // is either wholly credited (and only confirmed when delivered again) or not at all.
  store.SetInt(credited, 1);
  const int coins = CoinsOfPack(product->id);
  if (coins != 0) GiveMoney(coins, world);
  SetHasEverBoughtByRealMoney(true, world);
  const bool saved = store.Save();
  // Raised even when the save failed, since the balance has already changed.
  IAPCompleted(world).Invoke();
  // Unsaved, it stays pending: delivered again at the next start, it finds itself credited or not.
  if (saved) purchaseService(world).ConfirmPendingPurchase(product->transactionId);
  return true;
}

void LocalStore::UpdateAfterIAP(engine::World& world) {
  if (world.sceneName() != "MainMenu") return;
  if (IShop* shop = world.Singleton<IShop>()) shop->UpdateAfterIAP();
}

void LocalStore::Awake() {
  // With several wallets, the one that woke last is the instance.
  world().Get<LocalStoreState>().instance = this;
}

void LocalStore::Start() {
  engine::World& world = this->world();
  LocalStoreState& state = world.Get<LocalStoreState>();
  if (!state.initialized) {
    // A balance spent down to 0 does not count as new. This must come before Initialize, which can
    // deliver packs at once: a pending 100 then makes 10 + 100 = 110 instead of counting from -1.
    if (currencyBalance(world) == -1) {
      SetCurrencyBalance(START_BALANCE, world);
      DataModel::AddExp(START_EXPERIENCE, world);
    }
    state.initialized = true;
    // purchaseService returns a service that is already subscribed to, so what Initialize raises
    // finds its listener.
    purchaseService(world).Initialize();
  }
  // Reported before the grant below, so this wallet's own development coins are not in the figure.
  world.Get<LocalAnalytics>().Report("Currency", {{"Currency", currencyBalance(world)}});
  const StorageController* storage = StorageController::instance(world);
  if (storage && storage->isDevelopmentBuild) GiveMoney(DEVELOPMENT_GRANT, world);
}

}  // namespace data
