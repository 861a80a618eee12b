/*
 * Keeps a short queue of timed lines and hands the whole of it to the game window after a change.
 * AddChatLine appends at the back, Update ages the lines and removes the expired ones, and both
 * redraw through Show.
 */
#include "hud/ChatLog.h"

#include "core/IGameWindow.h"

namespace hud {

ChatLog* ChatLog::instance(engine::World& world) {
  return world.Singleton<ChatLog>();
}

void ChatLog::Awake() {
  if (!world().RegisterSingleton<ChatLog>(*this)) {
    world().logger().Write(engine::LogLevel::Warning, "ChatLog on \"" + gameObject().name() +
                                                          "\": another chat log is live in this world");
  }
}

void ChatLog::Update() {
  const float elapsed = world().time().deltaTime;
  bool changed = false;
  for (auto it = messages_.begin(); it != messages_.end();) {
    it->time -= elapsed;
    if (it->time < 0) {
      it = messages_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  // One redraw covers the frame, even when several lines expire in it.
  if (changed) Show();
}

void ChatLog::AddChatLine(std::string text) {
  messages_.push_back({std::move(text), DEL_FIRST_LINE_PERIOD});
  if (messages_.size() > MAX_LINES_COUNT) messages_.pop_front();
  Show();
}

void ChatLog::DeleteFirstLine() {
  if (messages_.empty()) return;
  messages_.pop_front();
  Show();
}

std::vector<std::string> ChatLog::GetChatStrings() const {
  std::vector<std::string> lines(MAX_LINES_COUNT);
  for (size_t i = 0; i < messages_.size(); ++i) lines[i] = messages_[i].text;
  return lines;
}

void ChatLog::Show() const {
  if (auto* window = world().Singleton<core::IGameWindow>()) window->SetChatText(GetChatStrings());
}

}  // namespace hud
