#include "data/LocalStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/DataModel.h"
#include "data/LocalAnalytics.h"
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

int LocalStore::currencyBalance(engine::World& world) {
  return world.Get<engine::KeyValueStore>().GetInt(StoreKeys::CURRENCY, -1);
}

void LocalStore::SetCurrencyBalance(int balance, engine::World& world) {
  world.Get<engine::KeyValueStore>().SetInt(StoreKeys::CURRENCY, balance);
  CurrencyBalanceChanged(world).Invoke(balance);
}

void LocalStore::GiveMoney(int n, engine::World& world) {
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

void LocalStore::Awake() {
  world().Get<LocalStoreState>().instance = this;
}

void LocalStore::Start() {
  engine::World& world = this->world();
  LocalStoreState& state = world.Get<LocalStoreState>();
  if (!state.initialized) {
    if (currencyBalance(world) == -1) {
      SetCurrencyBalance(START_BALANCE, world);
      DataModel::AddExp(START_EXPERIENCE, world);
    }
    state.initialized = true;
  }
  world.Get<LocalAnalytics>().Report("Currency", {{"Currency", currencyBalance(world)}});
  const StorageController* storage = StorageController::instance(world);
  if (storage && storage->isDevelopmentBuild) GiveMoney(DEVELOPMENT_GRANT, world);
}

}  // namespace data
