/*
 * Converts map values to names and back through one table; a value outside it gives an empty name.
 */
#include "data/MapID.h"

#include <array>

namespace data {

namespace {

// Indexed by the enum's number, so the order must match MapID: Lava is 7 and stands at index 7.
constexpr std::array<std::string_view, MAP_ID_COUNT> NAMES = {
    "Dust2", "Dungeons", "BrindleHouse", "SmallTown",  "BrindlePvP1", "BrindleBattleZone",
    "House", "Lava",     "Proto07",      "RaceTrack1", "Base01",      "Empty",
};

}  // namespace

std::string_view MapIDName(MapID id) {
  const auto index = static_cast<size_t>(id);
  return index < NAMES.size() ? NAMES[index] : std::string_view();
}

std::optional<MapID> MapIDFromName(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i) {
    if (NAMES[i] == name) return static_cast<MapID>(i);
  }
  return std::nullopt;
}

}  // namespace data
