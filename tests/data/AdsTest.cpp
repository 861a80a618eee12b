/*
 * Runs the advertising controller in a menu world whose clock the tests move by hand, and checks
 * when interstitial and rewarded videos play. Calls go through AdsController to the local ads
 * service, whose shown count, together with the finished and failed counters of AdsMenu, tells
 * what came of them. Both kinds of video add to that one count and move the one last-shown time
 * from which the pause is measured. The last test leaves the controller aside and shoots at a
 * board that opens a web link.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/IDamageReciver.h"
#include "core/IGameMessageLogger.h"
#include "data/AdsCanvas.h"
#include "data/AdsController.h"
#include "data/AdsMenu.h"
#include "data/AdsServiceWrapper.h"
#include "data/DataComponents.h"
#include "data/LocalAdsService.h"
#include "data/LocalPurchaseService.h"
#include "data/LocalStore.h"
#include "data/MenuWorld.h"
#include "engine/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiDriver.h"

namespace {

using data::AdsController;
using data::LocalAdsService;
using datatest::AdsMenu;
using datatest::FRAME;
using datatest::MenuWorld;

TEST(Ads, InterstitialsKeepThePauseBetweenThem) {
  AdsMenu menu;
  ASSERT_NE(AdsController::instance(menu.world()), nullptr);
  EXPECT_EQ(AdsController::AdsPauseTime(menu.world()), 220);
  // The -1 stands for no video yet and still takes part in the sum: -1 + 220 = 219, so a match
  // ending at 218.8 s is too early and one at 219.1 s is not.
  EXPECT_EQ(AdsController::lastAdsShownTime(menu.world()), -1);
  menu.RunUntil(218.8);
  EXPECT_EQ(menu.MatchEnds(), 0);
  menu.RunUntil(219.1);
  EXPECT_EQ(menu.MatchEnds(), 1);  // the first one may come at 219 s
  EXPECT_NEAR(AdsController::lastAdsShownTime(menu.world()), 219.1, FRAME);
  engine::UiDriver driver(menu.world());
  EXPECT_TRUE(driver.IsVisible("AdPlaceholder"));
  menu.Run(LocalAdsService::VIDEO_SECONDS + 1);
  EXPECT_FALSE(driver.IsVisible("AdPlaceholder"));

  // The remote configuration's period of 60 s: two match ends 50 s apart show one video.
  AdsController::SetAdsPauseTime(60, menu.world());
  // A negative period is refused and leaves the 60 in place.
  AdsController::SetAdsPauseTime(-5, menu.world());
  EXPECT_EQ(AdsController::AdsPauseTime(menu.world()), 60);
  menu.RunUntil(300);
  EXPECT_EQ(menu.MatchEnds(), 2);
  // The second video came at about 300 s, so 350 is only 50 s on, while 361 clears the 60 s. Menu
  // clicks share this pause with match ends.
  menu.RunUntil(350);
  EXPECT_EQ(menu.MatchEnds(), 2);
  AdsController::ShowAdsOnMenuBtnsClick(menu.world());
  EXPECT_EQ(menu.ads->shown(), 2);
  menu.RunUntil(361);
  AdsController::ShowAdsOnMenuBtnsClick(menu.world());
  EXPECT_EQ(menu.ads->shown(), 3);
  // No video ready: nothing is shown and the pause does not move.
  menu.Run(LocalAdsService::VIDEO_SECONDS + 1);
  menu.RunUntil(430);
  menu.ads->SetAvailable(false);
  const float last = AdsController::lastAdsShownTime(menu.world());
  EXPECT_EQ(menu.MatchEnds(), 3);
  EXPECT_EQ(AdsController::lastAdsShownTime(menu.world()), last);
}

TEST(Ads, ARewardedVideoFinishedMovesTheNextInterstitialOn) {
  AdsMenu menu;
  menu.RunUntil(95);
  AdsController::instance(menu.world())->ShowRewardedVideo(0);
  menu.RunUntil(95 + LocalAdsService::VIDEO_SECONDS + 0.5);
  EXPECT_EQ(menu.finished, 1);
  EXPECT_EQ(menu.failed, 0);
  EXPECT_TRUE(menu.Logged("The ad was successfully shown."));
  const float finishedAt = AdsController::lastAdsShownTime(menu.world());
  // The time noted is the end of the video, not its start at 95 s, so the whole 220 s pause
  // follows what the player watched.
  EXPECT_NEAR(finishedAt, 100, 2 * FRAME);
  menu.RunUntil(finishedAt + 219);
  EXPECT_EQ(menu.MatchEnds(), 1);  // only the rewarded one
  menu.RunUntil(finishedAt + 220.5);
  EXPECT_EQ(menu.MatchEnds(), 2);
}

TEST(Ads, AfterRealMoneyNoInterstitialButRewardedVideosStillPlay) {
  AdsMenu menu;
  auto& purchases = static_cast<data::LocalPurchaseService&>(data::LocalStore::purchaseService(menu.world()));
  purchases.SetAnswer(data::LocalPurchaseService::Answer::Succeed);
  purchases.Buy(std::string(data::LocalStore::PRODUCT_PREFIX) + ".100coins");
  ASSERT_TRUE(data::LocalStore::isAdsDisabled(menu.world()));
  // All three times lie past the 219 s at which a first interstitial may come, so only the
  // purchase can be holding it back.
  for (double at : {220.0, 500.0, 1000.0}) {
    menu.RunUntil(at);
    EXPECT_EQ(menu.MatchEnds(), 0) << at;
    AdsController::ShowAdsOnMenuBtnsClick(menu.world());
    EXPECT_EQ(menu.ads->shown(), 0) << at;
  }
  AdsController::instance(menu.world())->ShowRewardedVideo(0);
  menu.Run(LocalAdsService::VIDEO_SECONDS + 1);
  EXPECT_EQ(menu.ads->shown(), 1);
  EXPECT_EQ(menu.finished, 1);
}

TEST(Ads, TheMenuLoadedAgainKeepsOneControllerAndOneRewardPerVideo) {
  AdsMenu menu;
  AdsController* first = AdsController::instance(menu.world());
  // Each load brings the scene's own AdsController again. If a duplicate stayed and listened to
  // the service too, one video could raise the finished event more than once.
  for (int i = 0; i < 3; ++i) {
    menu.world().LoadScene("MainMenu");
    menu.Run(0.3);
  }
  EXPECT_EQ(AdsController::instance(menu.world()), first);
  EXPECT_EQ(menu.world().FindObjectsOfType<AdsController>().size(), 1u);
  first->ShowRewardedVideo(0.5);
  menu.Run(0.3);
  EXPECT_EQ(menu.ads->shown(), 0);  // still waiting out the delay
  menu.Run(LocalAdsService::VIDEO_SECONDS + 1);
  EXPECT_EQ(menu.finished, 1);
  EXPECT_EQ(menu.failed, 0);
}

TEST(Ads, ASkippedVideoRewardsNothingAndAFailedOneSaysSo) {
  enum class Way { Skipped, Unavailable, ShowFails };
  for (Way way : {Way::Skipped, Way::Unavailable, Way::ShowFails}) {
    SCOPED_TRACE(static_cast<int>(way));
    AdsMenu menu;
    engine::UiDriver driver(menu.world());
    menu.ads->SetAvailable(way != Way::Unavailable);
    menu.ads->SetFailShows(way == Way::ShowFails);
    AdsController::instance(menu.world())->ShowRewardedVideo(0);
    menu.Run(1);
    if (way == Way::Skipped) {
      ASSERT_TRUE(driver.Click("AdPlaceholder/SkipButton"));
    }
    menu.Run(LocalAdsService::VIDEO_SECONDS + 1);
    EXPECT_EQ(menu.finished, 0);
    // A skip raises neither event. An unavailable video counts as failed as well, but the failure
    // line in the log belongs only to a show that goes wrong.
    EXPECT_EQ(menu.failed, way == Way::Skipped ? 0 : 1);
    EXPECT_EQ(menu.Logged("The ad was skipped before reaching the end."), way == Way::Skipped);
    EXPECT_EQ(menu.Logged("The ad failed to be shown."), way == Way::ShowFails);
    EXPECT_FALSE(driver.IsVisible("AdPlaceholder"));
  }
}

class MessageLine : public engine::Component, public core::IGameMessageLogger {
 public:
  // The board is given no reference to this object, so registering it as the world's message
  // logger is what lets the messages arrive here.
  void Awake() override { world().RegisterSingleton<core::IGameMessageLogger>(*this); }
  void LogMessage(std::string msg) override { messages.push_back(std::move(msg)); }
  std::vector<std::string> messages;
};

TEST(Ads, TheBoardOpensItsWebLinkOnTheFirstShotOnly) {
  struct Case {
    std::string url;
    bool opens;
  };
  const std::vector<Case> cases = {{"https://example.com/rooster", true},
                                   {"", false},
                                   {"file:///etc/passwd", false},
                                   {"http://a b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    MenuWorld menu;
    MessageLine& line = menu.world().CreateObject("Messages").AddComponent<MessageLine>();
    engine::GameObject& board = menu.world().CreateObject("AdBoard");
    board.AddComponent<data::AdsCanvas>().url = c.url;
    core::IDamageReciver* receiver = board.GetComponent<core::IDamageReciver>();
    ASSERT_NE(receiver, nullptr);
    receiver->Damage(10, 3);
    receiver->Damage(10, 3);
    receiver->Heal(5);
    // A non-empty link makes the board vanish once shot, even a link that is refused, such as the
    // file: one or the host with a space in it.
    EXPECT_EQ(board.activeSelf(), c.url.empty());
    // Two hits must leave one message, not two, and a refused link leaves none.
    EXPECT_EQ(line.messages, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    EXPECT_EQ(menu.Logged("Browser: open"), c.opens);
  }
}

}  // namespace
