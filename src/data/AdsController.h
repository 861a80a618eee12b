#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace data {

// The advertising schedule. Interstitial videos come at match end and in the menu, never within
// AdsPauseTime seconds of the last video and never on a device where real money was spent
// (LocalStore::isAdsDisabled); rewarded videos come whenever asked and move the pause on when they
// end. The schedule belongs to the world (AdsState): the first controller of a world becomes its
// instance and stays through scene loads, a later copy (the menu scene loaded again) destroys its
// object, so the service's results are re-raised once.
//
// Raised for the game's listeners: RewardedVideoFinished (the reward is earned) and
// RewardedVideoFailed (no video could be shown, or it broke off).
class AdsController : public engine::Component {
 public:
  static AdsController* instance(engine::World& world = engine::World::Current());
  static core::Event<>& RewardedVideoFinished(engine::World& world = engine::World::Current());
  static core::Event<>& RewardedVideoFailed(engine::World& world = engine::World::Current());

  // Seconds; the remote configuration's "AdsPeriod" replaces it. A negative value is refused.
  static int AdsPauseTime(engine::World& world = engine::World::Current());
  static void SetAdsPauseTime(int seconds, engine::World& world = engine::World::Current());
  // The world's clock when the last video started or a rewarded one finished; -1 before any.
  static float lastAdsShownTime(engine::World& world = engine::World::Current());

  // An interstitial, if allowed and ready (the delay is not used).
  static void ShowAdsOnGameFinished(float delay, engine::World& world = engine::World::Current());
  static void ShowAdsOnMenuBtnsClick(engine::World& world = engine::World::Current());
  // A rewarded video after delay seconds, or the failed event when none is ready then.
  void ShowRewardedVideo(float delay);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine RewardedVideoAfter(float delay);

  core::Subscription finished_;
  core::Subscription failed_;
};

}  // namespace data
