#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace data {

// The free-coins reward, hosted by the free-coins screen: a rewarded video watched to its end gives
// rewardCoins coins and shows RewardWindow for WINDOW_SECONDS in place of mainWindow; a video that
// could not be shown or broke off shows FailedLoadWindow for as long and gives nothing; a skipped one
// changes nothing. From the frame after its first one until it goes, it keeps balanceLabel on the
// wallet's balance; rewardLabel and rewardLabelSuccess tell the reward.
class FreeCoinsReward : public engine::Component {
 public:
  static constexpr float WINDOW_SECONDS = 1.2f;

  int rewardCoins = 5;
  engine::Ref<engine::GameObject> mainWindow;
  engine::Ref<engine::GameObject> RewardWindow;
  engine::Ref<engine::GameObject> FailedLoadWindow;
  engine::Ref<engine::Text> balanceLabel;
  engine::Ref<engine::Text> rewardLabel;
  engine::Ref<engine::Text> rewardLabelSuccess;

  // The watch-video button: a rewarded video at once.
  void OnWatchVideoBtnClick();
  void ShowMainWindow();

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ListenAfterAFrame();
  engine::Routine GiveReward();
  engine::Routine ShowFailure();
  void ShowBalance(int balance);

  core::Subscription finished_;
  core::Subscription failed_;
  core::Subscription balance_;
};

}  // namespace data
