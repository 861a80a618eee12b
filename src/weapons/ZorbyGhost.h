#pragma once

#include "weapons/PooledObject.h"

namespace weapons {

// The ghost that rises from a killed player: 2 units up over 3 s, then back to its pool.
class ZorbyGhost : public PooledObject {
 public:
  static constexpr float RISE = 2;
  static constexpr float RISE_SECONDS = 3;

  void OnSpawn() override;
  void OnDisable() override;
};

}  // namespace weapons
