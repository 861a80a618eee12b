#pragma once

#include <cstdint>

namespace weapons {

// Which muzzle points fire on one shot.
enum class ShootType : uint8_t {
  SingleOne = 0,  // one projectile from pivot 0
  AllAtOne = 1,   // one projectile from every pivot at once
  ByQueue = 2,    // one projectile per shot, the pivots taken in turn
};

}  // namespace weapons
