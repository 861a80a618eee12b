/*
 * Builds the physics shape of an upright capsule from its scaled radius and height, and stands in
 * a box for it in static geometry.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsState.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
  const float radius = std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.z));
  const float height = std::fabs(height_ * scale.y);
  auto shape = std::make_unique<ColliderShape>();
  // Bullet's capsule height leaves out the end caps: radius 0.5 and height 2 pass 1.
  if (height > 2.0f * radius) {
    shape->shape = std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius);
  } else {
    shape->shape = std::make_unique<btSphereShape>(radius);
  }
  shape->offset = Vec3::Scale(center(), scale);
  return shape;
}

void CapsuleCollider::AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const {
  // Half sizes, unscaled; the height is at least the radius, so a capsule shortened to a ball is
  // still enclosed.
  AppendBox(center(), Vec3(radius_, std::max(height_ * 0.5f, radius_), radius_), vertices, triangles);
}

}  // namespace engine
