#pragma once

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
};

}  // namespace data
