#pragma once

#include <string>

#include "core/IGameMessageLogger.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace engine {
class Text;
}

namespace hud {

// The game message line: a one-line notice ("No fuel") that clears itself a few seconds later. One
// per match scene, the world's IGameMessageLogger.
class GameMessageLogger : public engine::Component, public core::IGameMessageLogger {
 public:
  static constexpr float CLEAR_DELAY = 3;

  // The world's message line, or null.
  static GameMessageLogger* instance(engine::World& world = engine::World::Current());

  // The text that shows the notice; the Text on this object when not set.
  engine::Text* logTest = nullptr;

  void Awake() override;

  // Shows msg until CLEAR_DELAY seconds pass without another notice.
  void LogMessage(std::string msg) override;
};

}  // namespace hud
