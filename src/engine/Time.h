#pragma once

#include <cstdint>

namespace engine {

// The clock of one world, advanced by its frames. All values in seconds.
struct Time {
  static constexpr double FIXED_DELTA_TIME = 0.02;

  double time = 0;                // since the world started
  double timeSinceLevelLoad = 0;  // since the current scene loaded
  float deltaTime = 0;            // of this frame; in fixed steps, the fixed step
  float fixedDeltaTime = static_cast<float>(FIXED_DELTA_TIME);
  double fixedTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
