#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsState.h"

namespace engine {

namespace {
constexpr float BOX_MARGIN = 0.04f;
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> BoxCollider::CreateShape(const Vec3& scale) const {
  const Vec3 scaled = Vec3::Scale(size_, scale);
  const Vec3 half(std::fabs(scaled.x) * 0.5f, std::fabs(scaled.y) * 0.5f, std::fabs(scaled.z) * 0.5f);
  auto box = std::make_unique<btBoxShape>(ToBullet(half));
  // The margin lies inside the box; thin boxes get a thinner one.
  box->setMargin(std::min(BOX_MARGIN, 0.5f * std::min({half.x, half.y, half.z})));
  auto shape = std::make_unique<ColliderShape>();
  shape->shape = std::move(box);
  shape->offset = Vec3::Scale(center(), scale);
  return shape;
}

void BoxCollider::AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const {
  AppendBox(center(), size_ * 0.5f, vertices, triangles);
}

}  // namespace engine
