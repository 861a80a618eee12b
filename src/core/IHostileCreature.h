#pragma once

#include "engine/math/Vec3.h"

namespace core {

// A creature that fights every character (the zombies of the waves and of the sandbox), as the
// folders that do not see the creatures meet it: found among the world's components, it tells
// whether it still lives and where a shot at it should go.
class IHostileCreature {
 public:
  virtual ~IHostileCreature() = default;

  virtual bool IsAlive() const = 0;
  // The middle of its body, in world space.
  virtual engine::Vec3 AimPoint() const = 0;
};

}  // namespace core
