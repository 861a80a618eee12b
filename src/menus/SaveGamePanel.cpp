/*
 * Runs the save form: opening it clears the last message, and saving builds a timestamped title,
 * hands it to the saving manager and reports the outcome in the label. Awake wires the buttons and
 * starts with form and message hidden; Start then checks the match's mode.
 */
#include "menus/SaveGamePanel.h"

#include <ctime>

#include "core/GameMode.h"
#include "data/LocalizatioManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "net/MultiplayerController.h"
#include "sandbox/GameSavingManager.h"

namespace menus {

std::string SaveGamePanel::TitleFor(const std::string& name) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The clock text takes 8 characters and a terminator, so 16 bytes are enough.
  char clock[16];
  std::strftime(clock, sizeof clock, "%I:%M:%S", &local);
  return name + " game_" + clock;
}

void SaveGamePanel::Awake() {
  if (openButton) {
    open_ = openButton->onClick.Subscribe([this] {
      ShowMessage("");
      if (form) form->SetActive(true);
    });
  }
  if (saveButton) save_ = saveButton->onClick.Subscribe([this] { Save(); });
  if (closeButton) {
    close_ = closeButton->onClick.Subscribe([this] {
      if (form) form->SetActive(false);
    });
  }
  if (form) form->SetActive(false);
  ShowMessage("");
}

void SaveGamePanel::Start() {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::Sandbox) gameObject().SetActive(false);
}

void SaveGamePanel::Save() {
  // Without an input field the name is empty and the title begins with " game_".
  const std::string title = TitleFor(gameNameInput ? gameNameInput->text() : std::string());
  const std::string refusal = sandbox::GameSavingManager::SaveCurrentGameWithName(title, world());
  // An empty string from the saving manager means the save went through; anything else is the
  // reason it did not.
  if (!refusal.empty()) {
    world().logger().Write(engine::LogLevel::Warning, refusal);
    ShowMessage(data::InterfaceText(world(), "not_saved", refusal));
    return;
  }
  if (form) form->SetActive(false);
  ShowMessage(data::InterfaceText(world(), "saved_as", title));
}

void SaveGamePanel::ShowMessage(const std::string& message) {
  if (!messageLabel) return;
  messageLabel->text = message;
  // The label's object is active only while there is text, so an empty message removes it from
  // view.
  messageLabel->gameObject().SetActive(!message.empty());
}

}  // namespace menus
