#pragma once

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec4.h"

namespace render {

// The six planes of what a camera sees, taken from its view-projection matrix (OpenGL clip space).
class Frustum {
 public:
  explicit Frustum(const engine::Mat4& viewProjection);

  // False only when the box lies wholly outside one of the planes: boxes near a corner may pass.
  bool Intersects(const engine::Bounds& bounds) const;

 private:
  // (a, b, c, d): a point p is inside while a p.x + b p.y + c p.z + d >= 0.
  std::array<engine::Vec4, 6> planes_;
};

}  // namespace render
