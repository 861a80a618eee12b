#pragma once

#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, as seen from one of them.
struct ContactPoint {
  Vec3 point;
  Vec3 normal;           // points from the other collider towards this one
  float separation = 0;  // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side of a new contact (OnCollisionExit: of one that ended,
// without contacts). Valid only during the call.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its rigid body, null for a static collider
  Transform* transform = nullptr;  // the other rigid body's transform, or the other collider's
  GameObject* gameObject = nullptr;
  Vec3 relativeVelocity;  // the other side's velocity minus this side's, as they met
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
