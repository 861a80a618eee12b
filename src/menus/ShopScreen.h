#pragma once

#include "core/Event.h"
#include "menus/BaseScreen.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace menus {

// The menu screen of the shop (ShopController): shown, it puts the camera at its pose and opens the
// shop; hidden, it closes the shop's previews. Its free-coins button opens the free-coins screen.
class ShopScreen : public BaseScreen {
 public:
  engine::Transform* CameraPosForThisScreen = nullptr;
  engine::Button* freeCoinsButton = nullptr;

  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  core::Subscription freeCoins_;
};

}  // namespace menus
