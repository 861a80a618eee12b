#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query hits trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// What a ray or a sweep ran into. The pointers stay valid until the collider is destroyed.
struct RaycastHit {
  Vec3 point;          // where the ray (or the swept shape) touched the collider, in world space
  Vec3 normal;         // surface normal there, facing the query
  float distance = 0;  // from the query's origin along its direction
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached rigid body, if any
  Transform* transform = nullptr;  // the rigid body's transform, or the collider's when it has none
};

}  // namespace engine
