/*
 * Builds a Bullet sphere from the radius, centre and scale, and reports each radius change through
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsState.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> SphereCollider::CreateShape(const Vec3& scale) const {
  // A Bullet sphere cannot be stretched, so the largest absolute axis counts: radius 0.5 at scale
  // (1, -3, 2) becomes 1.5.
  const float grow = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  auto shape = std::make_unique<ColliderShape>();
  shape->shape = std::make_unique<btSphereShape>(std::fabs(radius_) * grow);
  shape->offset = Vec3::Scale(center(), scale);
  return shape;
}

void SphereCollider::AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const {
  AppendBox(center(), Vec3(radius_, radius_, radius_), vertices, triangles);
}

}  // namespace engine
