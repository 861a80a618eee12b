#pragma once

#include <cstdint>
#include <string>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace engine {
class InputField;
}

namespace hud {

// The keyboard the chat types on: the message field of the chat panel. The chat key (the world
// setting "keys.chat", Return unless set) asks our player's ChatController to open it; the field then
// takes the keys, and Return ends the message, which the controller sends. Leaving the field any
// other way (a click elsewhere) drops what was typed.
class ChatKeyboard : public engine::Component {
 public:
  static constexpr const char* KEY_SETTING = "keys.chat";
  static constexpr const char* DEFAULT_KEY = "Return";

  // Hidden while closed.
  engine::InputField* messageField = nullptr;

  // The keyboard of the world's match scene, or null.
  static ChatKeyboard* instance(engine::World& world = engine::World::Current());

  void Awake() override;
  void Update() override;

  // Shows the empty field, taking at most `characterLimit` characters, and gives it the keys.
  void Open(int characterLimit);
  void Close();
  bool isOpen() const { return open_; }
  // Typing has ended: the message is ready (empty when it was dropped).
  bool done() const { return done_; }
  const std::string& message() const { return message_; }

 private:
  void OnEndEdit(const std::string& text);

  std::string key_;
  bool open_ = false;
  bool done_ = false;
  std::string message_;
  // The frame whose Return ended a message: the same key press does not open the field again.
  uint64_t endedFrame_ = 0;
  core::Subscription endEdit_;
};

}  // namespace hud
