#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace hud {

// The chat of the match: the last MAX_LINES_COUNT lines of the room, players' messages and the game's
// own lines (joined, killed), oldest first. Each line goes after DEL_FIRST_LINE_PERIOD seconds, and a
// new line pushes out the oldest when the log is full. Every change is shown in the game window's chat
// panel (core::IGameWindow::SetChatText). It sits on the chat panel of the match scene.
class ChatLog : public engine::Component {
 public:
  static constexpr size_t MAX_LINES_COUNT = 5;
  static constexpr float DEL_FIRST_LINE_PERIOD = 30;

  struct ChatMessage {
    // Label text, with colour tags.
    std::string text;
    // Seconds left.
    float time = 0;
  };

  // The log of the world's match scene, or null.
  static ChatLog* instance(engine::World& world = engine::World::Current());

  void Awake() override;
  void Update() override;

  void AddChatLine(std::string text);
  void DeleteFirstLine();
  // MAX_LINES_COUNT texts, oldest first, the missing ones empty.
  std::vector<std::string> GetChatStrings() const;
  const std::deque<ChatMessage>& ChatMessages() const { return messages_; }

 private:
  void Show() const;

  std::deque<ChatMessage> messages_;
};

}  // namespace hud
