/*
 * Switches a screen's object on and off and routes its back button to the screen manager, which
 * decides what shows next.
 */
#include "menus/BaseScreen.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "menus/ScreenManager.h"

namespace menus {

void BaseScreen::Awake() {
  if (backButton) back_ = backButton->onClick.Subscribe([this] { OnBackButtonClick(); });
}

ScreenManager* BaseScreen::manager() const {
  return ScreenManager::instance(world());
}

void BaseScreen::Show() {
  gameObject().SetActive(true);
  transform().SetLocalPosition(engine::Vec3(0, 0, 0));
  // Comes last, so an override finds the object active and in place.
  OnShow();
}

void BaseScreen::Hide() {
  gameObject().SetActive(false);
  OnHide();
}

void BaseScreen::MoveToPreviousScreen() {
  if (ScreenManager* screens = manager()) screens->HideScreen(*this);
}

}  // namespace menus
