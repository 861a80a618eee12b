#pragma once

#include "core/NetView.h"
#include "engine/math/Vec3.h"

namespace engine {
class Logger;
class Transform;
}  // namespace engine

namespace companions {

// The pose a companion's owner streams and every other client follows: four shorts, position x, y, z
// in hundredths and yaw in tenths of a degree. A room may hold dozens of companions, all of one owner
// (the master client's wave of zombies), against the relay's limit of messages a client may send in a
// second: so the owner writes a sample only every SAMPLE_EVERY stream ticks, and only when the pose
// moved since the last one, or every KEEP_EVERY ticks all the same (for players who join later). A
// copy closes FOLLOW_RATE of the gap a second and jumps across one wider than SNAP_DISTANCE.
class StreamedPose {
 public:
  static constexpr int SAMPLE_EVERY = 3;
  static constexpr int KEEP_EVERY = 15;
  static constexpr float FOLLOW_RATE = 10;
  static constexpr float SNAP_DISTANCE = 5;
  // What counts as a move: a hundredth of a unit, a tenth of a degree (the packing's steps).
  static constexpr float MOVED = 0.01f;
  static constexpr float TURNED = 0.1f;

  // One stream tick of the owner: writes the sample when it is due, otherwise nothing.
  void Write(const engine::Transform& transform, core::StreamWriter& out);
  // False (nothing changed) for a sample that is not four shorts.
  bool Read(core::StreamReader& in);
  // Moves the copy towards the last sample read, if any.
  void Follow(engine::Transform& transform, float deltaTime) const;

 private:
  // The last sample written or read.
  bool received_ = false;
  engine::Vec3 position_;
  float yaw_ = 0;
  int ticks_ = 0;
};

}  // namespace companions
