#pragma once

#include <memory>
#include <string_view>

#include "core/Event.h"
#include "engine/World.h"

namespace data {

class IAdsService;

// The game's calls to the video advertising service of a world. Interstitials use the service's
// default placement, rewarded videos the placement "rewardedVideo", whose results come back as the
// two events: finished (the reward is earned) or failed (not ready, or the video broke off). A
// skipped video raises neither.
class AdsServiceWrapper {
 public:
  static constexpr std::string_view REWARDED_PLACEMENT = "rewardedVideo";

  static core::Event<>& RewardedVideoFinished(engine::World& world = engine::World::Current());
  static core::Event<>& RewardedVideoFailed(engine::World& world = engine::World::Current());

  // The world's service: the local stand-in unless another was installed.
  static IAdsService& service(engine::World& world = engine::World::Current());
  static void UseService(std::unique_ptr<IAdsService> service,
                         engine::World& world = engine::World::Current());

  static bool IsInterstitialReady(engine::World& world = engine::World::Current());
  static void ShowInterstitial(engine::World& world = engine::World::Current());
  static bool IsRewardedVideoReady(engine::World& world = engine::World::Current());
  // Shows a rewarded video; when none is ready, raises the failed event at once.
  static void ShowRewardedVideo(engine::World& world = engine::World::Current());
};

}  // namespace data
