#pragma once

#include "weapons/GunBullet.h"

namespace weapons {

// A bow's arrow: a gun bullet (its hit is found by the line cast when the bow gives it its damage)
// that leaves no hole and stays stuck for STUCK_SECONDS in what it hit.
class Arrow : public GunBullet {
 public:
  static constexpr float STUCK_SECONDS = 2;

  Arrow() {
    makesHole = false;
    recycleDelay = STUCK_SECONDS;
  }
};

}  // namespace weapons
