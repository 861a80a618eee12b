#pragma once

#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned screen rectangle: min is the bottom-left corner, max the top-right one.
struct Rect {
  Vec2 min;
  Vec2 max;

  constexpr Vec2 size() const { return max - min; }
  constexpr float width() const { return max.x - min.x; }
  constexpr float height() const { return max.y - min.y; }
  constexpr Vec2 center() const { return (min + max) * 0.5f; }
  // The left and bottom edges belong to the rectangle, the right and top ones do not.
  constexpr bool Contains(const Vec2& p) const {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }

  static constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const Vec2 lo = Vec2::Max(a.min, b.min);
    return {lo, Vec2::Max(lo, Vec2::Min(a.max, b.max))};
  }
};

constexpr Rect operator*(const Rect& r, float s) {
  return {r.min * s, r.max * s};
}
constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.min == b.min && a.max == b.max;
}

}  // namespace engine
