/*
 * Ties the shop's life to its screen: showing it places the camera and then opens the shop, hiding
 * it drops the previews. Without a ShopController in the world the screen still shows and hides,
 * just with no shop behind it.
 */
#include "menus/ShopScreen.h"

#include "engine/ui/Button.h"
#include "menus/MainMenuScreen.h"
#include "menus/ScreenManager.h"
#include "menus/ShopController.h"

namespace menus {

void ShopScreen::Awake() {
  BaseScreen::Awake();
  if (!freeCoinsButton) return;
  freeCoins_ = freeCoinsButton->onClick.Subscribe([this] {
    if (ScreenManager* screens = manager(); screens && screens->freeMoneyScreen)
      screens->ShowScreen(*screens->freeMoneyScreen);
  });
}

void ShopScreen::OnShow() {
  BaseScreen::OnShow();
  PlaceMenuCamera(world(), CameraPosForThisScreen);
  if (ShopController* shop = ShopController::instance(world())) shop->OnShow();
}

void ShopScreen::OnHide() {
  BaseScreen::OnHide();
  if (ShopController* shop = ShopController::instance(world())) shop->OnLeaveShop();
}

}  // namespace menus
