#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball around center; the radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::unique_ptr<ColliderShape> CreateShape(const Vec3& scale) const override;
  // Static geometry takes the ball's bounding box.
  void AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
