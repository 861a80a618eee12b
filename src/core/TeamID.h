#pragma once

#include <cstdint>

namespace core {

enum class TeamID : uint8_t { None = 0, TeamA = 1, TeamB = 2 };

}  // namespace core
