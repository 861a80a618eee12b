/*
 * Shows one message at a time on a text and wipes it after a delay. Awake exposes the clearing
 * method by name, and LogMessage schedules it through that name.
 */
#include "hud/GameMessageLogger.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace hud {

namespace {

constexpr const char* CLEAR_METHOD = "ClearMessage";

}  // namespace

GameMessageLogger* GameMessageLogger::instance(engine::World& world) {
  return world.Singleton<GameMessageLogger>();
}

void GameMessageLogger::Awake() {
  if (!logTest) logTest = GetComponent<engine::Text>();
  if (!world().RegisterSingleton<GameMessageLogger>(*this) ||
      !world().RegisterSingleton<core::IGameMessageLogger>(*this)) {
    world().logger().Write(engine::LogLevel::Warning, "GameMessageLogger on \"" + gameObject().name() +
                                                          "\": another message line is live in this world");
  }
  ExposeMethod(CLEAR_METHOD, [this] {
    if (logTest) logTest->text.clear();
  });
}

void GameMessageLogger::LogMessage(std::string msg) {
  if (!logTest) return;
  logTest->text = std::move(msg);
  // Drops the clear still pending from the previous message, which would otherwise wipe this one
  // early.
  CancelInvoke(CLEAR_METHOD);
  Invoke(CLEAR_METHOD, CLEAR_DELAY);
}

}  // namespace hud
