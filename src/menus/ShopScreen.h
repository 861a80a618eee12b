#pragma once

#include "menus/BaseScreen.h"

namespace engine {
class Transform;
}

namespace menus {

// The menu screen of the shop (ShopController): shown, it puts the camera at its pose and opens the
// shop; hidden, it closes the shop's previews.
class ShopScreen : public BaseScreen {
 public:
  engine::Transform* CameraPosForThisScreen = nullptr;

  void OnShow() override;
  void OnHide() override;
};

}  // namespace menus
