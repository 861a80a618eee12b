#pragma once

#include "core/NetView.h"
#include "engine/math/Vec3.h"

namespace engine {
class Logger;
class Transform;
}  // namespace engine

namespace companions {

// The pose a companion's owner streams and every other client follows: four shorts, position x, y, z
// in hundredths and yaw in tenths of a degree. A copy closes FOLLOW_RATE of the gap a second and
// jumps across one wider than SNAP_DISTANCE.
class StreamedPose {
 public:
  static constexpr float FOLLOW_RATE = 10;
  static constexpr float SNAP_DISTANCE = 5;

  static void Write(const engine::Transform& transform, core::StreamWriter& out);
  // False (nothing changed) for a sample that is not four shorts.
  bool Read(core::StreamReader& in);
  // Moves the copy towards the last sample read, if any.
  void Follow(engine::Transform& transform, float deltaTime) const;

 private:
  bool received_ = false;
  engine::Vec3 position_;
  float yaw_ = 0;
};

}  // namespace companions
