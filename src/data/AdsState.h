#pragma once

#include <memory>

#include "core/Event.h"
#include "data/IAdsService.h"
#include "engine/Object.h"
#include "engine/WorldSystem.h"

namespace engine {
class World;
}

namespace data {

class AdsController;

// The advertising schedule and service of a world's whole run, whichever AdsController copies come
// and go: the clock restarts with the world, and so does the pause.
class AdsState : public engine::WorldService {
 public:
  static constexpr int DEFAULT_PAUSE_TIME = 220;

  explicit AdsState(engine::World&) {}

  engine::Ref<AdsController> instance;
  int AdsPauseTime = DEFAULT_PAUSE_TIME;  // seconds, the least time between two videos
  float lastAdsShownTime = -1;  // of the world's clock: the last video started, or rewarded one finished
  core::Event<> RewardedVideoFinished;  // the controller's, for the game's listeners
  core::Event<> RewardedVideoFailed;
  std::unique_ptr<IAdsService> service;        // made on first use: the local stand-in
  core::Event<> wrapperRewardedVideoFinished;  // the service wrapper's
  core::Event<> wrapperRewardedVideoFailed;
};

}  // namespace data
