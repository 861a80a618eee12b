#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// A seeded generator; each world has its own, so the same seed replays the same match.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint64_t Next();  // 64 random bits
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform integer in [min, max); min when the range is empty.
  int Range(int min, int maxExclusive);
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();

 private:
  uint64_t state_[4];
};

}  // namespace engine
