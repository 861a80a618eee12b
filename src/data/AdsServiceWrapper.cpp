/*
 * Passes the game's ad calls on to the service object kept in the world's AdsState and turns the
 * result of a rewarded video into one of two events held there. The class has no data of its own,
 * so each world has its own service and its own listeners.
 */
#include "data/AdsServiceWrapper.h"

#include "data/AdsState.h"
#include "data/LocalAdsService.h"

namespace data {

core::Event<>& AdsServiceWrapper::RewardedVideoFinished(engine::World& world) {
  return world.Get<AdsState>().wrapperRewardedVideoFinished;
}

core::Event<>& AdsServiceWrapper::RewardedVideoFailed(engine::World& world) {
  return world.Get<AdsState>().wrapperRewardedVideoFailed;
}

IAdsService& AdsServiceWrapper::service(engine::World& world) {
  AdsState& state = world.Get<AdsState>();
  // Made on first use: a service installed earlier through UseService keeps the local one from
  // being made, and installing a null one brings the local one back at the next call.
  if (!state.service) state.service = std::make_unique<LocalAdsService>(world);
  return *state.service;
}

void AdsServiceWrapper::UseService(std::unique_ptr<IAdsService> service, engine::World& world) {
  world.Get<AdsState>().service = std::move(service);
}

bool AdsServiceWrapper::IsInterstitialReady(engine::World& world) {
  return service(world).IsReady("");
}

void AdsServiceWrapper::ShowInterstitial(engine::World& world) {
  service(world).Show("", [](ShowResult) {});
}

bool AdsServiceWrapper::IsRewardedVideoReady(engine::World& world) {
  return service(world).IsReady(REWARDED_PLACEMENT);
}

void AdsServiceWrapper::ShowRewardedVideo(engine::World& world) {
  if (!IsRewardedVideoReady(world)) {
    RewardedVideoFailed(world).Invoke();
    return;
  }
  // The callback holds the world by reference, so it must not run after the world is gone.
  service(world).Show(REWARDED_PLACEMENT, [&world](ShowResult result) {
    switch (result) {
      case ShowResult::Failed:
        world.logger().Write(engine::LogLevel::Error, "The ad failed to be shown.");
        RewardedVideoFailed(world).Invoke();
        return;
      case ShowResult::Skipped:
        world.logger().Write(engine::LogLevel::Info, "The ad was skipped before reaching the end.");
        return;
      case ShowResult::Finished:
        world.logger().Write(engine::LogLevel::Info, "The ad was successfully shown.");
        RewardedVideoFinished(world).Invoke();
        return;
    }
  });
}

}  // namespace data
