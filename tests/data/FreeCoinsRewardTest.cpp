/*
 * Runs the free-coins screen from the click on the watch button to the windows and the balance
 * that follow. FreeCoinsScreen hosts the reward component in an AdsMenu, and a UiDriver reads
 * labels and window visibility by path. Time moves only when a test calls Run, so the waits are
 * built from the video and window durations plus a small margin. One test covers videos watched to
 * the end, the other the ways in which no reward is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/AdsController.h"
#include "data/AdsMenu.h"
#include "data/FreeCoinsReward.h"
#include "data/LocalAdsService.h"
#include "data/LocalStore.h"
#include "engine/ui/UiDriver.h"

namespace {

using data::FreeCoinsReward;
using data::LocalAdsService;
using data::LocalStore;
using datatest::AdsMenu;

// The free-coins screen as the menu hosts the reward: its main window with the balance and the
// reward, the success window and the failure window.
const char* const SCREEN =
    R"({"name": "FreeMoneyScreen", "components": [{"type": "Widget"}, {"type": "FreeCoinsReward", "fields": {
    "mainWindow": "Main", "RewardWindow": "Reward", "FailedLoadWindow": "Failed", "balanceLabel": "Main/Balance",
    "rewardLabel": "Main/RewardCoins", "rewardLabelSuccess": "Reward/Coins"}}],
  "children": [
    {"name": "Main", "components": [{"type": "Widget"}], "children": [{"name": "Balance", "components": [{"type": "Text"}]},
                                  {"name": "RewardCoins", "components": [{"type": "Text"}]}]},
    {"name": "Reward", "active": false, "components": [{"type": "Widget"}], "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
    {"name": "Failed", "active": false, "components": [{"type": "Widget"}]}]})";

// Joins the hosted menu with a driver on the same world, and puts the screen's root name in front
// of the paths that tests pass.
struct FreeCoinsScreen {
  FreeCoinsScreen() : driver(menu.world()) {}
  // Looks the component up at each call, because loading the scene again replaces the object and
  // would leave a kept reference dangling.
  FreeCoinsReward& reward() { return *menu.world().FindObjectOfType<FreeCoinsReward>(); }
  bool Shows(const std::string& window) { return driver.IsVisible("FreeMoneyScreen/" + window); }
  std::string Text(const std::string& label) { return driver.TextOf("FreeMoneyScreen/" + label); }
  int balance() { return LocalStore::currencyBalance(menu.world()); }

  // Must stay declared before driver: members are initialised in this order, and driver is built
  // from menu.world().
  AdsMenu menu{SCREEN};
  engine::UiDriver driver;
};

TEST(FreeCoins, EachVideoWatchedToItsEndGivesTheRewardOnceEvenAfterTheMenuCameBack) {
  FreeCoinsScreen screen;
  // Loads the menu again twice before any video. If a reward from an earlier load were still
  // listening, one video would pay more than 5 coins.
  for (int i = 0; i < 2; ++i) {
    screen.menu.world().LoadScene("MainMenu");
    screen.menu.Run(0.5);
  }
  EXPECT_EQ(screen.Text("Main/RewardCoins"), "5");
  EXPECT_EQ(screen.Text("Reward/Coins"), "5");
  EXPECT_EQ(screen.Text("Main/Balance"), std::to_string(LocalStore::START_BALANCE));
  for (int video = 1; video <= 2; ++video) {
    SCOPED_TRACE(video);
    screen.reward().OnWatchVideoBtnClick();
    screen.menu.Run(LocalAdsService::VIDEO_SECONDS + 0.2);
    // The first video must bring the balance to the start value plus 5 and the second to plus 10,
    // so a missing or a double payment fails here.
    EXPECT_EQ(screen.balance(), LocalStore::START_BALANCE + 5 * video);
    EXPECT_EQ(screen.Text("Main/Balance"), std::to_string(LocalStore::START_BALANCE + 5 * video));
    EXPECT_TRUE(screen.Shows("Reward"));
    EXPECT_FALSE(screen.Shows("Main"));
    // Nothing is clicked: the success window has to close by itself after WINDOW_SECONDS and give
    // way to the main window.
    screen.menu.Run(FreeCoinsReward::WINDOW_SECONDS + 0.1);
    EXPECT_FALSE(screen.Shows("Reward"));
    EXPECT_TRUE(screen.Shows("Main"));
  }
}

// Having no video and failing to show one both lead to the failure window, which closes by itself.
// Skipping leaves the main window up. The balance stays at its start value in all three cases.
TEST(FreeCoins, AFailedVideoShowsTheFailureAndASkippedOneChangesNothing) {
  enum class Way { Unavailable, ShowFails, Skipped };
  for (Way way : {Way::Unavailable, Way::ShowFails, Way::Skipped}) {
    SCOPED_TRACE(static_cast<int>(way));
    FreeCoinsScreen screen;
    screen.menu.Run(0.5);
    screen.menu.ads->SetAvailable(way != Way::Unavailable);
    screen.menu.ads->SetFailShows(way == Way::ShowFails);
    screen.reward().OnWatchVideoBtnClick();
    screen.menu.Run(0.5);
    // Only in this case is a video on screen to be skipped; the click must find its button, or the
    // rest would prove nothing.
    if (way == Way::Skipped) {
      ASSERT_TRUE(screen.driver.Click("AdPlaceholder/SkipButton"));
      screen.menu.Run(0.2);
    }
    EXPECT_EQ(screen.Shows("Failed"), way != Way::Skipped);
    EXPECT_EQ(screen.Shows("Main"), way == Way::Skipped);
    // Waits for a window and a whole video together, so a reward that arrived late would still be
    // seen by the checks below.
    screen.menu.Run(FreeCoinsReward::WINDOW_SECONDS + LocalAdsService::VIDEO_SECONDS);
    EXPECT_FALSE(screen.Shows("Failed"));
    EXPECT_TRUE(screen.Shows("Main"));
    EXPECT_FALSE(screen.Shows("Reward"));
    EXPECT_EQ(screen.balance(), LocalStore::START_BALANCE);
  }
}

}  // namespace
