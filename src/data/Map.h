#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "data/MapID.h"

namespace data {

// A map of the catalogue and the modes it is offered for.
struct Map {
  MapID mapID = MapID::Dust2;
  std::string name;  // display name
  std::string icon;  // sprite of map lists and room rows
  int order = 0;     // sort key, higher first
  bool isZombie = false;
  bool PvPCompatible = false;
  bool teamFightCompatible = false;
  bool captureFlagCompatible = false;
  bool BattleRoyale_PvPCompatible = false;
  bool BattleRoyale_TeamsCompatible = false;
  std::vector<core::GameMode> compModes;  // the modes the map's scene supports

  // The map's own flag for a mode that has one (deathmatch, team fight, the two battle royales).
  std::optional<bool> OffersMode(core::GameMode mode) const {
    switch (mode) {
      case core::GameMode::PvP:
        return PvPCompatible;
      case core::GameMode::TeamFight:
        return teamFightCompatible;
      case core::GameMode::BattleRoyalePvP:
        return BattleRoyale_PvPCompatible;
      case core::GameMode::BattleRoyaleTeams:
        return BattleRoyale_TeamsCompatible;
      default:
        return std::nullopt;
    }
  }
};

}  // namespace data
