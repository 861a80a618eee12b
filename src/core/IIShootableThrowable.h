#pragma once

#include "engine/math/Vec3.h"

namespace core {

// A holder whose weapons may throw their projectile (the character's hold-to-throw launchers).
class IIShootableThrowable {
 public:
  virtual ~IIShootableThrowable() = default;

  // Sends "ThrowBulletRPC"(pos, rot, strength) to All on the holder's view; its handler gives the
  // three values to the current weapon's ThrowFromRPC. rot is a set of Euler angles in degrees.
  virtual void ThrowBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength) = 0;
};

}  // namespace core
