/*
 * Turns the outcome of a rewarded video into coins and windows. The button only asks AdsController
 * for a video; the result comes back through its events, each starting a routine that swaps
 * windows for a fixed time. Window and label references may be empty, in which case that step is
 * skipped.
 */
#include "data/FreeCoinsReward.h"

#include <string>

#include "data/AdsController.h"
#include "data/LocalStore.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace data {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& window, bool active) {
  if (engine::GameObject* object = window.Get()) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& label, int value) {
  if (engine::Text* text = label.Get()) text->text = std::to_string(value);
}

}  // namespace

void FreeCoinsReward::OnWatchVideoBtnClick() {
  AdsController* ads = AdsController::instance(world());
  if (!ads) {
    world().logger().Write(engine::LogLevel::Warning, "Free coins: no advertising controller in this world");
    return;
  }
  ads->ShowRewardedVideo(0);
}

void FreeCoinsReward::ShowMainWindow() {
  SetActive(mainWindow, true);
}

void FreeCoinsReward::Start() {
  StartRoutine(ListenAfterAFrame());
}

// The handlers capture this, so the subscriptions must end before the component is gone.
void FreeCoinsReward::OnDestroy() {
  finished_.Reset();
  failed_.Reset();
  balance_.Reset();
}

engine::Routine FreeCoinsReward::ListenAfterAFrame() {
  co_await engine::NextFrame();
  engine::World& world = this->world();
  finished_ = AdsController::RewardedVideoFinished(world).Subscribe([this] { StartRoutine(GiveReward()); });
  failed_ = AdsController::RewardedVideoFailed(world).Subscribe([this] { StartRoutine(ShowFailure()); });
  balance_ =
      LocalStore::CurrencyBalanceChanged(world).Subscribe([this](int balance) { ShowBalance(balance); });
  // The event reports only later changes, so the current balance is read once here.
  ShowBalance(LocalStore::currencyBalance(world));
  SetText(rewardLabel, rewardCoins);
  SetText(rewardLabelSuccess, rewardCoins);
}

// The coins are credited before the wait, so the payment does not depend on the window's time
// running out. LocalStore's balance event, not this routine, refreshes balanceLabel.
engine::Routine FreeCoinsReward::GiveReward() {
  world().logger().Write(engine::LogLevel::Debug, "give coins");
  SetActive(RewardWindow, true);
  LocalStore::GiveMoney(rewardCoins, world());
  SetActive(mainWindow, false);
  co_await engine::Seconds(WINDOW_SECONDS);
  SetActive(RewardWindow, false);
  SetActive(mainWindow, true);
}

engine::Routine FreeCoinsReward::ShowFailure() {
  world().logger().Write(engine::LogLevel::Debug, "VideoFail");
  SetActive(mainWindow, false);
  SetActive(FailedLoadWindow, true);
  co_await engine::Seconds(WINDOW_SECONDS);
  SetActive(FailedLoadWindow, false);
  SetActive(mainWindow, true);
}

void FreeCoinsReward::ShowBalance(int balance) {
  SetText(balanceLabel, balance);
}

}  // namespace data
