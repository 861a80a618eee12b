#pragma once

#include "core/Event.h"
#include "menus/BaseScreen.h"

namespace engine {
class Button;
}

namespace menus {

// The free-coins screen: hosts the free-coins reward (data::FreeCoinsReward on its object) and starts a
// rewarded video from its watch-video button.
class FreeMoneyScreen : public BaseScreen {
 public:
  engine::Button* watchVideoButton = nullptr;

  void Awake() override;

 private:
  core::Subscription watch_;
};

}  // namespace menus
