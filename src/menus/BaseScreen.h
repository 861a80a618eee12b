#pragma once

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Button;
}

namespace menus {

class ScreenManager;

// A full-screen menu page on its own object. The screen manager shows one at a time and remembers,
// for each, the screen it was opened from; the back button returns there.
class BaseScreen : public engine::Component {
 public:
  // True while shown.
  bool isActive = false;
  // Where the back button leads: the screen this one was opened from.
  BaseScreen* previousScreen = nullptr;
  engine::Button* backButton = nullptr;

  void Awake() override;

  // Activates the screen's object at local position zero, then OnShow.
  virtual void Show();
  // Deactivates it, then OnHide.
  virtual void Hide();
  virtual void OnShow() { isActive = true; }
  virtual void OnHide() { isActive = false; }
  // Asks the manager to hide this screen, which shows the previous one.
  virtual void MoveToPreviousScreen();
  virtual void MoveToNextScreen() {}
  virtual void OnBackButtonClick() { MoveToPreviousScreen(); }

 protected:
  ScreenManager* manager() const;

 private:
  core::Subscription back_;
};

}  // namespace menus
