#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/GameMode.h"
#include "data/MapID.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace app {

// How one copy of the game is set up.
struct GameWorldConfig {
  std::string name = "rooster";
  uint64_t seed = 1;
  // The content folder; the repository's content/ when empty.
  std::string contentDir;
  // More world settings ("net.server", "match.levelDuration", ...).
  std::map<std::string, std::string> settings;
  // Log lines below this level are dropped.
  engine::LogLevel logLevel = engine::LogLevel::Info;
};

// The template every map scene gets when it does not bring its own match controller: the match
// controller with its view and the game window.
inline constexpr std::string_view MATCH_SYSTEMS_TEMPLATE = "Match/MatchSystems";

// The repository's content/ folder this program was built from.
std::string DefaultContentDir();

// One copy of the game, as every program starts it: its settings with "content.dir", every game
// component known to content, scenes built from the content folder (a map scene joined by the match
// systems), the connection to the service ready, and the menu scene "MainMenu" loaded.
std::unique_ptr<engine::World> CreateGameWorld(const GameWorldConfig& config);

// Empty when the catalogue of the content folder (the repository's when empty) offers the mode on
// the map; otherwise what is wrong ("Dungeons is not a PvP map; it offers ZombieSurvival").
std::string MapModeProblem(const std::string& contentDir, data::MapID map, core::GameMode mode);

}  // namespace app
