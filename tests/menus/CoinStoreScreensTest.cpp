/*
 * Drives the shop, the coin store and the free-coins screen by clicks in a simulated game, and
 * compares the stored balance with the one the screens print. The fixture opens the menu and then
 * the shop, so each test body starts on the shop's item list and reaches the other screens from
 * there. Purchases and videos are answered by local services, and the tests run the simulation on
 * for a while before they check what came of them. The last test uses the same clicks to count
 * interstitials.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/AdsController.h"
#include "data/AdsServiceWrapper.h"
#include "data/FreeCoinsReward.h"
#include "data/LocalAdsService.h"
#include "data/LocalPurchaseService.h"
#include "data/LocalStore.h"
#include "data/StoreKeys.h"
#include "menus/MenuRoom.h"

namespace menutest {
namespace {

// These are prefixes of widget paths: the tests append the rest directly and add no separator of
// their own.
const std::string SHOP = Screen("ShopScreen");
const std::string STORE = Screen("StoreScreen");
const std::string FREE = Screen("FreeMoneyScreen");

class CoinStoreScreensTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test goes on clicking in a
  // shop that did not open.
  void SetUp() override {
    ASSERT_TRUE(room.OpenMenu());
    ASSERT_TRUE(room.Click(MAIN + "ShopButton"));
    ASSERT_TRUE(room.Shows(SHOP + "Items"));
  }
  // Reads the store, not a label, so that a test can tell a wrong balance from a label that was
  // not refreshed.
  int Coins() { return data::LocalStore::currencyBalance(room.World()); }
  std::string Text(const std::string& path) { return room.Ui().TextOf(path); }

  MenuRoom room;
};

TEST_F(CoinStoreScreensTest, APackBoughtInTheStoreIsCreditedOnceAndTurnsTheAdsOff) {
  // Set while the shop is already open; the store screen entered next has to show it.
  data::LocalStore::SetCurrencyBalance(40, room.World());
  ASSERT_TRUE(room.Click(SHOP + "BankButton"));
  ASSERT_TRUE(room.Shows(STORE + "Packs"));
  EXPECT_EQ(Text(STORE + "Balance"), "40");
  EXPECT_EQ(Text(STORE + "NoAdsText"), "Any purchace will disable ads");
  EXPECT_EQ(Text(STORE + "Packs/Row0/Coins"), "100");
  EXPECT_EQ(Text(STORE + "Packs/Row3/Coins"), "10000000");
  // Each pack at the purchase service's price.
  EXPECT_EQ(Text(STORE + "Packs/Row0/Price"), "0.99 USD");
  EXPECT_EQ(Text(STORE + "Packs/Row3/Price"), "99.99 USD");

  // No answer was set on the purchase service here, so the purchase waits in a dialog, and the
  // balance must stay at 40 until its button is clicked.
  ASSERT_TRUE(room.Click(STORE + "Packs/Row0/BuyButton"));
  ASSERT_TRUE(room.Shows("PurchaseDialog"));
  EXPECT_NE(Text("PurchaseDialog/Message").find("com.roosterarena.100coins for 0.99 USD"), std::string::npos);
  EXPECT_EQ(Coins(), 40);
  ASSERT_TRUE(room.Click("PurchaseDialog/BuyButton"));
  room.sim.RunFor(1);
  EXPECT_FALSE(room.Shows("PurchaseDialog"));
  // 40 coins and the pack's 100.
  EXPECT_EQ(Coins(), 140);
  EXPECT_EQ(Text(STORE + "Balance"), "140");
  EXPECT_EQ(Text(STORE + "NoAdsText"), "Ads is disabled!");
  EXPECT_TRUE(data::LocalStore::isAdsDisabled(room.World()));

  // Back in the shop, its balance was refreshed by the purchase; the menu coming back credits nothing again.
  ASSERT_TRUE(room.Click(STORE + "BackButton"));
  EXPECT_TRUE(room.Shows(SHOP + "Items"));
  EXPECT_EQ(Text(SHOP + "Balance"), "140");
  // Loads the menu scene anew in the same world; a purchase credited a second time would make 240.
  room.World().LoadScene("MainMenu");
  ASSERT_TRUE(room.InMainMenu());
  room.sim.RunFor(1);
  EXPECT_EQ(Coins(), 140);
}

// A coin purchase applies the item last tapped in the shop only when that item is bought.
TEST_F(CoinStoreScreensTest, ACoinPurchaseAppliesTheTappedItemOnlyWhenItIsBought) {
  // The cast to a reference throws if the world holds another kind of service, so the test cannot
  // go on with the wrong one.
  auto& purchases =
      dynamic_cast<data::LocalPurchaseService&>(data::LocalStore::purchaseService(room.World()));
  // With this answer the purchase goes through without the dialog, so no confirming click follows
  // below.
  purchases.SetAnswer(data::LocalPurchaseService::Answer::Succeed);
  const int coins = Coins();
  ASSERT_TRUE(room.Click(SHOP + "Tab2"));
  ASSERT_EQ(Text(SHOP + "Items/Row2/Name"), "Cap");
  ASSERT_TRUE(room.Click(SHOP + "Items/Row2"));
  ASSERT_TRUE(room.Click(SHOP + "BankButton"));
  ASSERT_TRUE(room.Click(STORE + "Packs/Row0/BuyButton"));
  room.sim.RunFor(1);
  EXPECT_EQ(Coins(), coins + 100);
  // The cap was tapped but is not marked as bought, so the coins arrive and the hat stays unset.
  EXPECT_EQ(room.Store().GetString(data::StoreKeys::HAT), "");

  // Marks the cap as bought straight in the store, at no cost in coins. It is not tapped again:
  // the earlier tap must still count at the next purchase.
  room.Store().SetInt(data::StoreKeys::Bought("Cap"), 1);
  ASSERT_TRUE(room.Click(STORE + "Packs/Row1/BuyButton"));
  room.sim.RunFor(1);
  // 100 from the first pack and 300 from the second.
  EXPECT_EQ(Coins(), coins + 400);
  EXPECT_EQ(room.Store().GetString(data::StoreKeys::HAT), "Cap");
}

TEST_F(CoinStoreScreensTest, EachRewardedVideoWatchedGivesFiveCoins) {
  data::LocalStore::SetCurrencyBalance(10, room.World());
  ASSERT_TRUE(room.Click(SHOP + "FreeCoinsButton"));
  room.sim.Step();
  ASSERT_TRUE(room.Shows(FREE + "MainWindow/WatchButton"));
  EXPECT_EQ(Text(FREE + "MainWindow/Reward"), "5");
  EXPECT_EQ(Text(FREE + "Balance"), "10");
  for (int video = 1; video <= 2; ++video) {
    SCOPED_TRACE(video);
    ASSERT_TRUE(room.Click(FREE + "MainWindow/WatchButton"));
    ASSERT_TRUE(room.Shows("AdPlaceholder"));
    room.sim.RunFor(data::LocalAdsService::VIDEO_SECONDS + 0.2);
    // Starting from 10, the first video makes 15 and the second 20.
    EXPECT_EQ(Coins(), 10 + 5 * video);
    EXPECT_EQ(Text(FREE + "Balance"), std::to_string(10 + 5 * video));
    EXPECT_TRUE(room.Shows(FREE + "RewardWindow"));
    // The reward window gives way to the main window by itself; the next round needs that, as its
    // watch button is in the main window.
    room.sim.RunFor(data::FreeCoinsReward::WINDOW_SECONDS + 0.1);
    EXPECT_TRUE(room.Shows(FREE + "MainWindow"));
  }
  // A skipped video gives nothing.
  ASSERT_TRUE(room.Click(FREE + "MainWindow/WatchButton"));
  ASSERT_TRUE(room.Click("AdPlaceholder/SkipButton"));
  room.sim.RunFor(1);
  // Still the 20 left by the two videos watched to the end.
  EXPECT_EQ(Coins(), 20);
  ASSERT_TRUE(room.Click(FREE + "BackButton"));
  EXPECT_TRUE(room.Shows(SHOP + "Items"));
}

// The menu's main buttons ask for an interstitial, which comes once the pause since the start is over
// and never after real money was spent.
TEST_F(CoinStoreScreensTest, TheMenusButtonsShowAnInterstitialOnlyAfterThePauseAndNeverAfterAPurchase) {
  auto& ads = dynamic_cast<data::LocalAdsService&>(data::AdsServiceWrapper::service(room.World()));
  // The fixture has already clicked the shop button once; this second click also comes before the
  // pause is over, so the count stays at 0.
  ASSERT_TRUE(room.Click(SHOP + "BackButton"));
  ASSERT_TRUE(room.Click(MAIN + "ShopButton"));
  EXPECT_EQ(ads.shown(), 0);
  ASSERT_TRUE(room.Click(SHOP + "BackButton"));
  room.sim.RunFor(data::AdsController::AdsPauseTime(room.World()));
  ASSERT_TRUE(room.Click(MAIN + "ShopButton"));
  EXPECT_EQ(ads.shown(), 1);
  EXPECT_TRUE(room.Shows("AdPlaceholder"));
  // Lets the placeholder run its full length before the menu is used again.
  room.sim.RunFor(data::LocalAdsService::VIDEO_SECONDS + 0.2);

  // Writes the mark directly instead of making a purchase, so nothing else about the store
  // changes.
  room.Store().SetInt(data::StoreKeys::HAS_EVER_BOUGHT_BY_REAL_MONEY, data::LocalStore::REAL_MONEY_MARK);
  ASSERT_TRUE(room.Click(SHOP + "BackButton"));
  // The pause is waited out again, so a count that stays at 1 is owed to the mark and not to the
  // pause.
  room.sim.RunFor(data::AdsController::AdsPauseTime(room.World()));
  ASSERT_TRUE(room.Click(MAIN + "ShopButton"));
  EXPECT_EQ(ads.shown(), 1);
}

}  // namespace
}  // namespace menutest
