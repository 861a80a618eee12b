#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace data {

class ShopItem;

// The coin wallet. The balance lives in the key-value store ("Currency", -1 before the wallet was
// ever set up); the wallet's state and events belong to the world, so every copy of the component
// shares them and they outlive scene loads. The operations are static and act on the given world
// (the current one by default).
//
// On the first frame of a wallet: the first in a world gives a fresh profile its 10 coins and 1
// experience point, every one reports the balance to analytics ("Currency"), and in a development
// build every one gives 9999 coins.
class LocalStore : public engine::Component {
 public:
  static constexpr int START_BALANCE = 10;
  static constexpr int START_EXPERIENCE = 1;
  static constexpr int DEVELOPMENT_GRANT = 9999;
  static constexpr int REAL_MONEY_MARK = 9;  // the stored "HasEverBoughtByRealMoney" that reads true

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

  void Awake() override;
  void Start() override;
};

}  // namespace data
