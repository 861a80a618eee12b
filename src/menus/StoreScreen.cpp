/*
 * Fills the coin store when it awakes, one row per pack, and ties each row's buy button to the
 * purchase service. From Start on, events keep the screen current: a new balance rewrites the
 * balance label and a completed purchase rewrites the advertising text. OnShow reads both again
 * from LocalStore, so a screen that comes back does not depend on the last event.
 */
#include "menus/StoreScreen.h"

#include <string>

#include "data/IPurchaseService.h"
#include "data/LocalStore.h"
#include "data/LocalizedLabel.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

namespace menus {

namespace {

// The row's part named name gets its text from the interface's language by key.
void Localize(engine::GameObject& row, std::string_view name, std::string_view key) {
  if (engine::Transform* part = row.transform().Find(name))
    part->gameObject().AddComponent<data::LocalizedLabel>().localizationKey = std::string(key);
}

}  // namespace

void StoreScreen::Awake() {
  BaseScreen::Awake();
  if (!packsList) return;
  // Rows already in the list would otherwise stand beside the packs' own.
  packsList->Clear();
  for (const data::LocalStore::CoinsPack& pack : data::LocalStore::PACKS) {
    engine::GameObject* row = packsList->AddRow();
    if (!row) return;
    if (engine::Transform* coins = row->transform().Find("Coins")) {
      if (auto* label = coins->gameObject().GetComponent<engine::Text>())
        label->text = std::to_string(pack.coins);
    }
    Localize(*row, "CoinsCaption", "coins");
    Localize(*row, "BuyButton", "buy");
    const std::string product = std::string(data::LocalStore::PRODUCT_PREFIX) + std::string(pack.ending);
    if (engine::Transform* price = row->transform().Find("Price")) {
      if (auto* label = price->gameObject().GetComponent<engine::Text>())
        label->text = data::LocalStore::purchaseService(world()).PriceOf(product);
    }
    engine::Transform* buy = row->transform().Find("BuyButton");
    auto* button = buy ? buy->gameObject().GetComponent<engine::Button>() : nullptr;
    // A row without a button still shows its texts, and the loop goes on to the next pack.
    if (!button) continue;
    // The handler keeps its own copy of product, since the loop's string is gone by the time of a
    // click. The purchase service is looked up at the click, not here.
    buyClicks_.push_back(button->onClick.Subscribe(
        [this, product] { data::LocalStore::purchaseService(world()).Buy(product); }));
  }
}

void StoreScreen::Start() {
  engine::World& w = world();
  balance_ =
      data::LocalStore::CurrencyBalanceChanged(w).Subscribe([this](int balance) { ShowBalance(balance); });
  purchased_ = data::LocalStore::IAPCompleted(w).Subscribe([this] { UpdateAdsText(); });
  UpdateAdsText();
}

void StoreScreen::OnShow() {
  BaseScreen::OnShow();
  ShowBalance(data::LocalStore::currencyBalance(world()));
  UpdateAdsText();
}

void StoreScreen::OnDestroy() {
  balance_.Reset();
  purchased_.Reset();
}

void StoreScreen::ShowBalance(int balance) {
  if (balanceCountLabel) balanceCountLabel->text = std::to_string(balance);
}

void StoreScreen::UpdateAdsText() {
  if (!NoAdsButton) return;
  NoAdsButton->SetTextByKey(data::LocalStore::isAdsDisabled(world()) ? "ads_disabled"
                                                                     : "any_purchace_will_dis_ads");
}

}  // namespace menus
