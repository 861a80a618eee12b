/*
 * Decides when video ads may run and passes on the results of rewarded ones. The static methods
 * work on the world's AdsState, which holds the pause, the time of the last video, the events and
 * the one active controller. Awake claims that place, and Start then links the service wrapper's
 * events to the ones listeners here use. Interstitials wait for the pause to pass; rewarded videos
 * ignore it but restart it.
 */
#include "data/AdsController.h"

#include <string>

#include "data/AdsServiceWrapper.h"
#include "data/AdsState.h"
#include "data/LocalStore.h"
#include "engine/GameObject.h"

namespace data {

namespace {

float Clock(const engine::World& world) {
  return static_cast<float>(world.time().time);
}

}  // namespace

AdsController* AdsController::instance(engine::World& world) {
  return world.Get<AdsState>().instance.Get();
}

core::Event<>& AdsController::RewardedVideoFinished(engine::World& world) {
  return world.Get<AdsState>().RewardedVideoFinished;
}

core::Event<>& AdsController::RewardedVideoFailed(engine::World& world) {
  return world.Get<AdsState>().RewardedVideoFailed;
}

int AdsController::AdsPauseTime(engine::World& world) {
  return world.Get<AdsState>().AdsPauseTime;
}

// A negative pause is logged and refused, leaving the old one; zero is accepted and removes the
// wait.
void AdsController::SetAdsPauseTime(int seconds, engine::World& world) {
  if (seconds < 0) {
    world.logger().Write(engine::LogLevel::Warning, "Ads: a pause of " + std::to_string(seconds) +
                                                        " s is refused; it stays " +
                                                        std::to_string(AdsPauseTime(world)) + " s");
    return;
  }
  world.Get<AdsState>().AdsPauseTime = seconds;
}

float AdsController::lastAdsShownTime(engine::World& world) {
  return world.Get<AdsState>().lastAdsShownTime;
}

void AdsController::ShowAdsOnGameFinished(float, engine::World& world) {
  AdsState& state = world.Get<AdsState>();
  const float sinceLast = Clock(world) - state.lastAdsShownTime;
  world.logger().Write(engine::LogLevel::Debug, "Ads: " + std::to_string(sinceLast) +
                                                    " s since the last video, pause " +
                                                    std::to_string(state.AdsPauseTime) + " s");
  if (LocalStore::isAdsDisabled(world)) return;
  // With a pause of 60 and the last video at 100, a call at 150 stops here, as 50 is less than 60.
  if (sinceLast < static_cast<float>(state.AdsPauseTime)) return;
  if (!AdsServiceWrapper::IsInterstitialReady(world)) return;
  // Stamped only once all checks have passed, so a refused call does not put off the next ad.
  state.lastAdsShownTime = Clock(world);
  AdsServiceWrapper::ShowInterstitial(world);
}

void AdsController::ShowAdsOnMenuBtnsClick(engine::World& world) {
  ShowAdsOnGameFinished(0, world);
}

void AdsController::ShowRewardedVideo(float delay) {
  StartRoutine(RewardedVideoAfter(delay));
}

engine::Routine AdsController::RewardedVideoAfter(float delay) {
  co_await engine::Seconds(delay);
  engine::World& world = this->world();
  // With no video ready the pause is not restarted, though the wrapper is still asked to show one.
  if (AdsServiceWrapper::IsRewardedVideoReady(world)) world.Get<AdsState>().lastAdsShownTime = Clock(world);
  AdsServiceWrapper::ShowRewardedVideo(world);
}

void AdsController::Awake() {
  AdsState& state = world().Get<AdsState>();
  // The first controller keeps its place across scene loads; a later one destroys its own object.
  if (state.instance && state.instance.Get() != this) {
    world().Destroy(gameObject());
    return;
  }
  state.instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void AdsController::Start() {
  engine::World& world = this->world();
  // A second controller must not subscribe, or each result would be raised twice.
  if (instance(world) != this) return;
  finished_ = AdsServiceWrapper::RewardedVideoFinished(world).Subscribe([&world] {
    // Stamped again at the end, so the pause runs from when the video finished, not from when it
    // began.
    world.Get<AdsState>().lastAdsShownTime = Clock(world);
    RewardedVideoFinished(world).Invoke();
  });
  failed_ = AdsServiceWrapper::RewardedVideoFailed(world).Subscribe(
      [&world] { RewardedVideoFailed(world).Invoke(); });
}

void AdsController::OnDestroy() {
  finished_.Reset();
  failed_.Reset();
}

}  // namespace data
