/*
 * Runs the message field through three states: closed, open and done. Update reacts to the chat
 * key and goes through our ChatController, which calls Open with its limit; OnEndEdit then stores
 * the result and raises done, and the controller reads the message and calls Close to return to
 * the closed state.
 */
#include "hud/ChatKeyboard.h"

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Ui.h"
#include "hud/ChatController.h"
#include "match/GameController.h"

namespace hud {

ChatKeyboard* ChatKeyboard::instance(engine::World& world) {
  return world.Singleton<ChatKeyboard>();
}

void ChatKeyboard::Awake() {
  if (!world().RegisterSingleton<ChatKeyboard>(*this)) {
    world().logger().Write(engine::LogLevel::Warning, "ChatKeyboard on \"" + gameObject().name() +
                                                          "\": another chat keyboard is live in this world");
  }
  key_ = world().Setting(KEY_SETTING, DEFAULT_KEY);
  if (messageField) {
    endEdit_ = messageField->onEndEdit.Subscribe([this](const std::string& text) { OnEndEdit(text); });
  }
}

void ChatKeyboard::Update() {
  const engine::Input& input = world().Get<engine::Input>();
  if (open_ || !input.GetKeyDown(key_) || endedFrame_ == world().time().frameCount) return;
  // While some field has the focus the key belongs to it, so typing elsewhere does not open the
  // chat.
  if (world().Get<engine::Ui>().focusedField()) return;
  const match::GameController* controller = match::GameController::instance(world());
  character::CharacterMotor* our = controller ? controller->OurPlayer.Get() : nullptr;
  if (ChatController* chat = our ? our->GetComponent<ChatController>() : nullptr) chat->OpenKeyboard();
}

void ChatKeyboard::Open(int characterLimit) {
  if (!messageField) return;
  open_ = true;
  done_ = false;
  message_.clear();
  messageField->characterLimit = characterLimit;
  messageField->SetText("", false);
  messageField->gameObject().SetActive(true);
  world().Get<engine::Ui>().Focus(*messageField);
}

void ChatKeyboard::Close() {
  open_ = false;
  done_ = false;
  message_.clear();
  // open_ is already false here, so an end-edit event raised by hiding the field is ignored by
  // OnEndEdit.
  if (messageField) messageField->gameObject().SetActive(false);
}

void ChatKeyboard::OnEndEdit(const std::string& text) {
  if (!open_) return;
  // Set for a dropped message too, so the controller's polling still closes the field.
  done_ = true;
  // Return ends the message (the field's own key); anything else drops it.
  const bool sent = world().Get<engine::Input>().GetKeyDown("Return");
  message_ = sent ? text : "";
  if (sent) endedFrame_ = world().time().frameCount;
}

}  // namespace hud
