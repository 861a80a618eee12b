/*
 * Shows an advertising video as a countdown window, one at a time. Show hands the callback to the
 * window's LocalAdPlaceholder, which reports the result later; the reference to the window tells
 * IsReady whether one is still open.
 */
#include "data/LocalAdsService.h"

#include <utility>

#include "data/LocalAdPlaceholder.h"
#include "data/LocalServicePanel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

namespace data {

LocalAdsService::~LocalAdsService() {
  if (engine::GameObject* placeholder = placeholder_.Get()) world_.Destroy(*placeholder);
}

bool LocalAdsService::IsReady(std::string_view) {
  return available_ && (!placeholder_ || placeholder_->IsBeingDestroyed());
}

void LocalAdsService::Show(std::string_view placement, std::function<void(ShowResult)> onResult) {
  if (!IsReady(placement) || failShows_) {
    // A refused show reports before Show returns and is not counted in shown_.
    onResult(ShowResult::Failed);
    return;
  }
  ++shown_;
  engine::GameObject& panel = LocalServicePanel::Create(world_, std::string(PLACEHOLDER), "Advertising");
  LocalAdPlaceholder& countdown = panel.AddComponent<LocalAdPlaceholder>();
  countdown.placement = std::string(placement);
  countdown.secondsLeft = VIDEO_SECONDS;
  countdown.onResult = std::move(onResult);
  // The button is a child of the panel that holds the countdown it refers to.
  LocalServicePanel::AddButton(panel, "SkipButton", "Skip", 1).onClick.Add([&countdown] {
    countdown.Skip();
  });
  placeholder_ = &panel;
}

}  // namespace data
