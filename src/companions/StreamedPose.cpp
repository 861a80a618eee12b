/*
 * Packs a pose into four shorts on the owner and eases a copy towards the last pose read
 * elsewhere. The same two fields serve both sides: for Write they are the last sample sent,
 * against which movement is measured, and for Follow they are the goal.
 */
#include "companions/StreamedPose.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/NetPacking.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace companions {

using core::NetPacking;

void StreamedPose::Write(const engine::Transform& transform, core::StreamWriter& out) {
  const int tick = ticks_++;
  const engine::Vec3 position = transform.position();
  const float yaw = transform.eulerAngles().y;
  const bool moved = engine::Vec3::Distance(position, position_) >= MOVED ||
                     std::fabs(engine::Mathf::DeltaAngle(yaw, yaw_)) >= TURNED;
  // Tick 0 always writes; after that a still pose goes out at 15, 30 and so on, a moving one at 3,
  // 6, 9. The stored pose changes only on a write, so a slow drift adds up until it counts as a
  // move.
  if (!(tick % KEEP_EVERY == 0 || (tick % SAMPLE_EVERY == 0 && moved))) return;
  position_ = position;
  yaw_ = yaw;
  for (const float value : {position.x, position.y, position.z}) {
    out.Write(NetPacking::ToShort(value, NetPacking::POSITION_SCALE));
  }
  out.Write(NetPacking::ToShort(yaw, NetPacking::ANGLE_SCALE));
}

bool StreamedPose::Read(core::StreamReader& in) {
  int16_t values[4];
  for (int16_t& value : values) {
    if (!in.Read(value)) return false;
  }
  position_ = engine::Vec3(NetPacking::FromShort(values[0], NetPacking::POSITION_SCALE),
                           NetPacking::FromShort(values[1], NetPacking::POSITION_SCALE),
                           NetPacking::FromShort(values[2], NetPacking::POSITION_SCALE));
  yaw_ = NetPacking::FromShort(values[3], NetPacking::ANGLE_SCALE);
  received_ = true;
  return true;
}

void StreamedPose::Follow(engine::Transform& transform, float deltaTime) const {
  if (!received_) return;
  const engine::Vec3 position = transform.position();
  const bool snap = engine::Vec3::Distance(position, position_) > SNAP_DISTANCE;
  // A frame of 0.02 s closes 10 * 0.02 = 0.2 of the gap; the cap at 1 keeps a frame longer than
  // 0.1 s from overshooting.
  const float share = snap ? 1.0f : std::min(1.0f, FOLLOW_RATE * deltaTime);
  transform.SetPosition(engine::Vec3::Lerp(position, position_, share));
  transform.SetRotation(
      engine::Quat::Euler(0, engine::Mathf::LerpAngle(transform.eulerAngles().y, yaw_, share), 0));
}

}  // namespace companions
