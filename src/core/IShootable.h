#pragma once

#include "engine/math/Vec3.h"

namespace core {

// A holder of weapons that sends their shots to the room: the character, and every vehicle with a
// mounted gun. Only the holder's own client decides a synchronised shot; every client, the sender
// included, then spawns the projectile from the pose it names.
class IShootable {
 public:
  virtual ~IShootable() = default;

  virtual void StartShoot(float holdStrength) = 0;
  virtual void StopShooting() = 0;
  // Sends "PushBulletRPC"(pos, rot, timeSinceGameStart) to All on the holder's view; its handler
  // gives the three values to the current (or mounted) weapon's ShootFromRPC. rot is a set of Euler
  // angles in degrees.
  virtual void PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                float timeSinceGameStart) = 0;
  // The view id named as the attacker of its shots' hits, decided when a shot leaves: the
  // character's own; a vehicle's rider's while it has one, so that the gunner is credited.
  virtual int AttackerViewId() const = 0;
};

}  // namespace core
