/*
 * Counts an advertising window down by the world's frame time, redrawing the number until it runs
 * out. The count's end, a skip and the window's destruction all go through Report, which lets only
 * the first result out.
 */
#include "data/LocalAdPlaceholder.h"

#include <cmath>
#include <utility>

#include "data/LocalServicePanel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace data {

void LocalAdPlaceholder::Start() {
  ShowCountdown();
}

void LocalAdPlaceholder::Update() {
  secondsLeft -= world().time().deltaTime;
  if (secondsLeft > 0) {
    ShowCountdown();
    return;
  }
  Report(ShowResult::Finished);
}

void LocalAdPlaceholder::OnDestroy() {
  Report(ShowResult::Failed);  // closed before its end
}

void LocalAdPlaceholder::Skip() {
  Report(ShowResult::Skipped);
}

void LocalAdPlaceholder::Report(ShowResult result) {
  if (!onResult) return;
  // The callback is taken out before Destroy and the call, so an OnDestroy that follows finds none
  // and adds no second result.
  std::function<void(ShowResult)> report = std::exchange(onResult, nullptr);
  if (!IsBeingDestroyed()) world().Destroy(gameObject());
  report(result);
}

// Rounding up shows 4.2 seconds as 5.
void LocalAdPlaceholder::ShowCountdown() {
  LocalServicePanel::Message(gameObject()).text =
      "Advertising (" + (placement.empty() ? std::string("interstitial") : placement) + ")\n" +
      std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

}  // namespace data
