/*
 * Ties the settings controls to the stored values in both directions. Awake subscribes to the
 * controls that are present, so a change is written as soon as it is made, and OnShow reloads the
 * controls from storage each time the screen appears. The key list is built anew on each show,
 * with its own set of subscriptions apart from those made in Awake. Vibration and the player's
 * name go through StorageController, the rest through DesktopSettings.
 */
#include "menus/SettingsScreen.h"

#include "data/StorageController.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/DesktopSettings.h"

namespace menus {

namespace {

// Looks at direct children only, so a part nested deeper in the row is not found.
engine::GameObject* Child(engine::GameObject& row, std::string_view name) {
  for (engine::Transform* child : row.transform().children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
  }
  return nullptr;
}

}  // namespace

void SettingsScreen::Awake() {
  BaseScreen::Awake();
  engine::World& w = world();
  if (vibroToggle) {
    subscriptions_.push_back(vibroToggle->onValueChanged.Subscribe([this](bool on) {
      // The profile is looked up on each change, not held from Awake, so a change made while there
      // is none is simply not stored.
      if (data::StorageController* profile = data::StorageController::instance(world()))
        profile->SetIsVibroAllowed(on);
    }));
  }
  if (nameInput) {
    subscriptions_.push_back(nameInput->onEndEdit.Subscribe([this](const std::string& name) {
      data::StorageController* profile = data::StorageController::instance(world());
      // An emptied field does not overwrite the stored name when editing ends.
      if (profile && !name.empty()) profile->SetPlayerName(name);
    }));
  }
  if (sensitivitySlider) {
    // The range is set before OnShow gives the slider its value, so that value is placed on the
    // right scale.
    sensitivitySlider->minValue = DesktopSettings::MIN_SENSITIVITY;
    sensitivitySlider->maxValue = DesktopSettings::MAX_SENSITIVITY;
    // The lambda holds the world by reference, so the subscription must not outlive the world.
    subscriptions_.push_back(sensitivitySlider->onValueChanged.Subscribe(
        [&w](float value) { DesktopSettings::SetSensitivity(w, value); }));
  }
  if (volumeSlider) {
    volumeSlider->minValue = 0;
    volumeSlider->maxValue = 1;
    subscriptions_.push_back(
        volumeSlider->onValueChanged.Subscribe([&w](float value) { DesktopSettings::SetVolume(w, value); }));
  }
  if (fullScreenToggle) {
    subscriptions_.push_back(
        fullScreenToggle->onValueChanged.Subscribe([&w](bool on) { DesktopSettings::SetFullScreen(w, on); }));
  }
}

void SettingsScreen::OnShow() {
  BaseScreen::OnShow();
  engine::World& w = world();
  if (vibroToggle) {
    // Read straight from the store, so the toggle is right even without a StorageController; any
    // value but 1 shows as off.
    vibroToggle->SetIsOn(w.Get<engine::KeyValueStore>().GetInt(data::StoreKeys::IS_VIBRO_ALLOWED) == 1,
                         false);
  }
  if (data::StorageController* profile = data::StorageController::instance(w); profile && nameInput) {
    nameInput->SetText(profile->PlayerName(), false);
  }
  if (sensitivitySlider) sensitivitySlider->SetValue(DesktopSettings::Sensitivity(w), false);
  if (volumeSlider) volumeSlider->SetValue(DesktopSettings::Volume(w), false);
  if (fullScreenToggle) fullScreenToggle->SetIsOn(DesktopSettings::FullScreen(w), false);
  FillKeys();
}

void SettingsScreen::FillKeys() {
  if (!keysList) return;
  // The old handlers hold raw pointers to the input fields of the old rows, so they are dropped
  // before the rows are cleared.
  keyRows_.clear();
  keysList->Clear();
  engine::World& w = world();
  for (const std::string& action : DesktopSettings::Actions()) {
    engine::GameObject* row = keysList->AddRow();
    if (!row) return;
    engine::GameObject* label = Child(*row, "Action");
    engine::GameObject* field = Child(*row, "Key");
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) text->text = action;
    auto* input = field ? field->GetComponent<engine::InputField>() : nullptr;
    // A row without a key field still shows its action but cannot be edited.
    if (!input) continue;
    input->SetText(DesktopSettings::Key(w, action), false);
    // The action is copied because the loop's reference ends with the loop, while the handler runs
    // later.
    keyRows_.push_back(input->onEndEdit.Subscribe([&w, action, input](const std::string& key) {
      // A refused key puts the stored one back in the field, so the row does not show a binding
      // that is not in force.
      if (!DesktopSettings::SetKey(w, action, key)) input->SetText(DesktopSettings::Key(w, action), false);
    }));
  }
}

void SettingsScreen::MoveToPreviousScreen() {
  BaseScreen::MoveToPreviousScreen();
  data::StorageController* profile = data::StorageController::instance(world());
  // Takes the name from the field itself, so it is stored on leaving without waiting for
  // onEndEdit.
  if (profile && nameInput) profile->SetPlayerName(nameInput->text());
}

}  // namespace menus
