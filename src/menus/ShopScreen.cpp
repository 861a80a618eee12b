#include "menus/ShopScreen.h"

#include "menus/MainMenuScreen.h"
#include "menus/ShopController.h"

namespace menus {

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
