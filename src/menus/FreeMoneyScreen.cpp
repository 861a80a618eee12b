/*
 * Connects the watch-video button to the FreeCoinsReward on the same object, looked up at each
 * click so a missing one does nothing.
 */
#include "menus/FreeMoneyScreen.h"

#include "data/FreeCoinsReward.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace menus {

void FreeMoneyScreen::Awake() {
  BaseScreen::Awake();
  if (!watchVideoButton) return;
  watch_ = watchVideoButton->onClick.Subscribe([this] {
    if (auto* reward = GetComponent<data::FreeCoinsReward>()) reward->OnWatchVideoBtnClick();
  });
}

}  // namespace menus
