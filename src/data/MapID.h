#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace data {

// A map of the game. Each map's scene has exactly the name of its value ("Dust2", "Lava", ...).
enum class MapID : uint8_t {
  Dust2 = 0,
  Dungeons = 1,
  BrindleHouse = 2,
  SmallTown = 3,
  BrindlePvP1 = 4,
  BrindleBattleZone = 5,
  House = 6,
  Lava = 7,
  Proto07 = 8,
  RaceTrack1 = 9,
  Base01 = 10,
  Empty = 11,
};

inline constexpr int MAP_ID_COUNT = 12;

// The value's name, which is also the name of the map's scene.
std::string_view MapIDName(MapID id);
// The value of that name; nullopt for any other text.
std::optional<MapID> MapIDFromName(std::string_view name);

}  // namespace data
