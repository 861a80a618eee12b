#pragma once

#include <string>

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

namespace menus {

class GameConnectionScreen;

// The password prompt of a locked room of the room browser. The lobby never shows a room's password,
// so the typed one goes with the join and the relay judges it: a wrong one comes back refused, and
// the prompt stays open with the incorrect-password marker.
class EnterPasswordPanel : public engine::Component {
 public:
  engine::InputField* passInput = nullptr;
  engine::GameObject* passwordIsIncorrect = nullptr;
  engine::Button* joinButton = nullptr;
  engine::Button* closeButton = nullptr;
  GameConnectionScreen* gameConnectionScreen = nullptr;

  void Awake() override;

  // Remembers the room and shows the prompt.
  void Open(const std::string& roomName, bool hasPassword);
  // Forgets the room and hides the prompt.
  void Close();
  void OnJoinButton();
  // The relay refused the typed password.
  void OnIncorrectPassword();

  const std::string& room() const { return room_; }

 private:
  std::string room_;
  bool roomHasPassword_ = false;
  core::Subscription join_, close_;
};

}  // namespace menus
