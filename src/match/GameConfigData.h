#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "engine/math/Vec3.h"

namespace engine {
class World;
}

namespace match {

// One object of a saved sandbox layout: its place in the catalogue (category number, position in the
// category's list), the template it is spawned from, where, and its Euler angles in degrees.
struct SavedGameItem {
  uint8_t id = 0;
  uint8_t categoryId = 0;
  std::string _templateName;
  engine::Vec3 pos;
  engine::Vec3 rot;
};

// A saved sandbox layout: its title, the scene it was saved on and its objects.
struct SavedGameInfo {
  std::string gameTitle;
  std::string sceneName;
  std::vector<SavedGameItem> items;
};

// The match configuration, one per world for its whole run.
struct GameConfigData {
  // Length of one match period in seconds.
  static constexpr double DEFAULT_LEVEL_DURATION = 220;

  double levelDuration = DEFAULT_LEVEL_DURATION;
  // The layout to rebuild when the next match scene starts; items stay empty otherwise.
  SavedGameInfo savedGame;

  // The current mode (the connection layer's gameType).
  core::GameMode gameMode(engine::World& world) const;
};

}  // namespace match
