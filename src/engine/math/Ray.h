#pragma once

#include "engine/math/Vec3.h"

namespace engine {

// A half line from origin; direction is kept at unit length.
struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::Forward();

  Ray() = default;
  Ray(const Vec3& origin, const Vec3& direction) : origin(origin), direction(direction.Normalized()) {}

  // The point distance units along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
