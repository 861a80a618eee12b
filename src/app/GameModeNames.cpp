/*
 * Translates between game modes and their names through one table, indexed by the mode's numeric
 * value.
 */
#include "app/GameModeNames.h"

#include <array>

namespace app {

namespace {

// The order must follow the values of core::GameMode, since both directions use the position as
// the mode.
constexpr std::array<std::string_view, GAME_MODE_COUNT> NAMES = {
    "PvP", "TeamFight", "Sandbox", "ZombieSurvival", "CaptureFlag", "BattleRoyalePvP", "BattleRoyaleTeams",
};

}  // namespace

std::string_view GameModeName(core::GameMode mode) {
  // A negative value becomes a huge index, so one bounds check covers both ends and yields an
  // empty name.
  const auto index = static_cast<size_t>(mode);
  return index < NAMES.size() ? NAMES[index] : std::string_view();
}

std::optional<core::GameMode> GameModeFromName(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i) {
    if (NAMES[i] == name) return static_cast<core::GameMode>(i);
  }
  return std::nullopt;
}

}  // namespace app
