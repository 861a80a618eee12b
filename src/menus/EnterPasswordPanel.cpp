/*
 * Holds the chosen room from Open to Close and sends it with the typed password when the join
 * button is clicked. A refusal keeps the room, so the player can correct the password and join
 * again.
 */
#include "menus/EnterPasswordPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "menus/GameConnectionScreen.h"

namespace menus {

void EnterPasswordPanel::Awake() {
  if (joinButton) join_ = joinButton->onClick.Subscribe([this] { OnJoinButton(); });
  if (closeButton) close_ = closeButton->onClick.Subscribe([this] { Close(); });
}

void EnterPasswordPanel::Open(const std::string& roomName, bool hasPassword) {
  room_ = roomName;
  roomHasPassword_ = hasPassword;
  if (passInput) passInput->SetText("", false);
  if (passwordIsIncorrect) passwordIsIncorrect->SetActive(false);
  gameObject().SetActive(true);
}

void EnterPasswordPanel::Close() {
  room_.clear();
  roomHasPassword_ = false;
  gameObject().SetActive(false);
}

void EnterPasswordPanel::OnJoinButton() {
  // Clears the marker of an earlier refusal before the next attempt.
  if (passwordIsIncorrect) passwordIsIncorrect->SetActive(false);
  // With no room held, or one opened as having no password, the button only closes the prompt.
  if (room_.empty() || !roomHasPassword_) {
    Close();
    return;
  }
  if (gameConnectionScreen) gameConnectionScreen->JoinRoom(room_, passInput ? passInput->text() : "");
}

void EnterPasswordPanel::OnIncorrectPassword() {
  if (passwordIsIncorrect) passwordIsIncorrect->SetActive(true);
}

}  // namespace menus
