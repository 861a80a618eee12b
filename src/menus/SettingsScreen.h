#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "menus/BaseScreen.h"

namespace engine {
class InputField;
class ScrollList;
class Slider;
class Toggle;
}  // namespace engine

namespace menus {

// The settings: vibration and the nickname of the profile, and the desktop's keys, mouse sensitivity,
// sound volume and window mode (DesktopSettings). Every change is stored at once. Leaving the screen
// stores the nickname field as it is, even empty (a default nickname is drawn on the next read).
//
// The keys are rows of keysList, one per DesktopSettings action: the row's "Action" text names it and
// its "Key" field holds the key; an edited key is stored when editing ends, and an emptied field
// shows the key again.
class SettingsScreen : public BaseScreen {
 public:
  engine::Toggle* vibroToggle = nullptr;
  engine::InputField* nameInput = nullptr;
  engine::Slider* sensitivitySlider = nullptr;
  engine::Slider* volumeSlider = nullptr;
  engine::Toggle* fullScreenToggle = nullptr;
  engine::ScrollList* keysList = nullptr;

  void Awake() override;
  void OnShow() override;
  void MoveToPreviousScreen() override;

 private:
  void FillKeys();

  std::vector<core::Subscription> subscriptions_;
  std::vector<core::Subscription> keyRows_;
};

}  // namespace menus
