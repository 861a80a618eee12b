#pragma once

#include <vector>

#include "core/Event.h"
#include "menus/BaseScreen.h"

namespace data {
class LocalizedLabel;
}

namespace engine {
class ScrollList;
class Text;
}  // namespace engine

namespace menus {

// The coin store: one row of packsList per coin pack of the wallet (LocalStore::PACKS: "Coins", the
// pack's coins, "CoinsCaption", and "BuyButton", which asks the purchase service for the pack's
// product; the caption and the button are labelled by key, "coins" and "buy"), the
// balance in balanceCountLabel, and in NoAdsButton whether advertising is off for good ("ads_disabled")
// or what any purchase will do ("any_purchace_will_dis_ads").
class StoreScreen : public BaseScreen {
 public:
  engine::Text* balanceCountLabel = nullptr;
  data::LocalizedLabel* NoAdsButton = nullptr;
  engine::ScrollList* packsList = nullptr;

  void Awake() override;
  void Start() override;
  void OnShow() override;
  void OnDestroy() override;

 private:
  void ShowBalance(int balance);
  void UpdateAdsText();

  std::vector<core::Subscription> buyClicks_;
  core::Subscription balance_;
  core::Subscription purchased_;
};

}  // namespace menus
