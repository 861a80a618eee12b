#pragma once

#include <string>

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace menus {

// The pause window's save form of a Sandbox match (its object switches itself off in every other
// mode): the open button shows the form; its save button saves the running layout
// (sandbox::GameSavingManager::SaveCurrentGameWithName) under the name typed, then " game_" and the
// local time as "hh:mm:ss" on the 12-hour clock ("Castle game_02:05:09" at 14:05:09), and hides the
// form. `messageLabel` tells the title saved, or the refusal (a name holding '|'...), in which case the
// form stays open.
class SaveGamePanel : public engine::Component {
 public:
  engine::Button* openButton = nullptr;
  engine::GameObject* form = nullptr;
  engine::InputField* gameNameInput = nullptr;
  engine::Button* saveButton = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Text* messageLabel = nullptr;

  // The title a save made now with that name gets.
  static std::string TitleFor(const std::string& name);

  void Awake() override;
  void Start() override;

  void Save();

 private:
  void ShowMessage(const std::string& message);

  core::Subscription open_;
  core::Subscription save_;
  core::Subscription close_;
};

}  // namespace menus
