/*
 * Tells guns from melee weapons in a one-byte value.
 */
#pragma once

#include <cstdint>

namespace weapons {

enum class WeaponClass : uint8_t {
  Gun = 0,
  Melee = 1,
};

}  // namespace weapons
