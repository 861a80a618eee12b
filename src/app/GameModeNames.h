#pragma once

#include <optional>
#include <string_view>

#include "core/GameMode.h"

namespace app {

// The mode's name as written in code and on command lines ("PvP", "TeamFight", ...).
std::string_view GameModeName(core::GameMode mode);
// The mode of that name; nullopt for any other text.
std::optional<core::GameMode> GameModeFromName(std::string_view name);

inline constexpr int GAME_MODE_COUNT = 7;

}  // namespace app
