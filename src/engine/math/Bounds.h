#pragma once

#include "engine/math/Vec3.h"

namespace engine {

// An axis-aligned box: centre and half size. Faces count as inside.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  constexpr Bounds() = default;
  // size is the full edge lengths, twice the extents.
  constexpr Bounds(const Vec3& center, const Vec3& size) : center(center), extents(size * 0.5f) {}

  constexpr Vec3 Size() const { return extents * 2.0f; }
  constexpr Vec3 Min() const { return center - extents; }
  constexpr Vec3 Max() const { return center + extents; }
  constexpr void SetMinMax(const Vec3& min, const Vec3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  constexpr bool Contains(const Vec3& point) const {
    const Vec3 min = Min(), max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
  }
  // Grows the box just enough to hold point (or other).
  constexpr void Encapsulate(const Vec3& point) {
    SetMinMax(Vec3::Min(Min(), point), Vec3::Max(Max(), point));
  }
  constexpr void Encapsulate(const Bounds& other) {
    SetMinMax(Vec3::Min(Min(), other.Min()), Vec3::Max(Max(), other.Max()));
  }
  constexpr bool Intersects(const Bounds& other) const {
    const Vec3 min = Min(), max = Max(), otherMin = other.Min(), otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
  }
};

}  // namespace engine
