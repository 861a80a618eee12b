#pragma once

#include <cstdint>

namespace core {

enum class TeamID : uint8_t { None = 0, TeamA = 1, TeamB = 2 };

// The value's name, as reports and object names write it.
constexpr const char* TeamName(TeamID team) {
  switch (team) {
    case TeamID::TeamA:
      return "TeamA";
    case TeamID::TeamB:
      return "TeamB";
    case TeamID::None:
      break;
  }
  return "None";
}

}  // namespace core
