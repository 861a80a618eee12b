/*
 * Takes six planes from a view-projection matrix and rejects boxes that lie wholly behind one of
 * them.
 */
#include "render/Frustum.h"

#include <cmath>

namespace render {

using engine::Vec4;

Frustum::Frustum(const engine::Mat4& viewProjection) {
  const auto row = [&](int r) {
    return Vec4(viewProjection(r, 0), viewProjection(r, 1), viewProjection(r, 2), viewProjection(r, 3));
  };
  // Inside clip space, -w <= x, y, z <= w.
  const Vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    // For x these are w + x >= 0 and w - x >= 0, the two halves of the clip condition.
    planes_[axis * 2] = w + row(axis);
    planes_[axis * 2 + 1] = w - row(axis);
  }
}

bool Frustum::Intersects(const engine::Bounds& bounds) const {
  for (const Vec4& plane : planes_) {
    // The box's half size measured along the plane's normal. The planes are not normalised, but
    // reach and distance are scaled alike and only the sign of their sum counts.
    const float reach = std::abs(plane.x) * bounds.extents.x + std::abs(plane.y) * bounds.extents.y +
                        std::abs(plane.z) * bounds.extents.z;
    const float distance =
        plane.x * bounds.center.x + plane.y * bounds.center.y + plane.z * bounds.center.z + plane.w;
    if (distance + reach < 0) return false;
  }
  return true;
}

}  // namespace render
