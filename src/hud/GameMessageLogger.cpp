#include "hud/GameMessageLogger.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace hud {

namespace {

constexpr const char* CLEAR_METHOD = "ClearMessage";

// The line the world's notices go to; a later line replaces an earlier one.
struct MessageLine : engine::WorldService {
  explicit MessageLine(engine::World&) {}
  engine::Ref<GameMessageLogger> logger;
};

}  // namespace

GameMessageLogger* GameMessageLogger::instance(engine::World& world) {
  const MessageLine* line = world.Find<MessageLine>();
  return line ? line->logger.Get() : nullptr;
}

void GameMessageLogger::Log(engine::World& world, std::string msg) {
  if (GameMessageLogger* logger = instance(world)) logger->LogMessage(std::move(msg));
}

void GameMessageLogger::Awake() {
  if (!logTest) logTest = GetComponent<engine::Text>();
  world().Get<MessageLine>().logger = this;
  ExposeMethod(CLEAR_METHOD, [this] {
    if (logTest) logTest->text.clear();
  });
}

void GameMessageLogger::LogMessage(std::string msg) {
  if (!logTest) return;
  logTest->text = std::move(msg);
  CancelInvoke(CLEAR_METHOD);
  Invoke(CLEAR_METHOD, CLEAR_DELAY);
}

}  // namespace hud
