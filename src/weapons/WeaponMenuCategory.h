#pragma once

#include <cstdint>

namespace weapons {

// The shop's weapon tab a weapon is listed under.
enum class WeaponMenuCategory : uint8_t {
  Cat1 = 0,
  Cat2 = 1,
};

}  // namespace weapons
