/*
 * Takes the match period length from a world setting once, at construction; when the setting is
 * empty, the configuration keeps its built-in value.
 */
#include "match/GameControllerState.h"

#include <charconv>
#include <string>

#include "engine/World.h"
#include "match/GameController.h"

namespace match {

GameControllerState::GameControllerState(engine::World& world) {
  const std::string text = world.Setting(GameController::LEVEL_DURATION_SETTING);
  if (text.empty()) return;
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be one number above zero: "300" is taken, while "300s" leaves a tail and
  // "0" fails the last test.
  if (error == std::errc() && end == text.data() + text.size() && seconds > 0) {
    gameConfigData.levelDuration = seconds;
  } else {
    world.logger().Write(engine::LogLevel::Warning, std::string(GameController::LEVEL_DURATION_SETTING) +
                                                        " \"" + text +
                                                        "\" is not a positive number of seconds");
  }
}

}  // namespace match
