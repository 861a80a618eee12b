#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's local y axis around center: height is the full length, end caps
// included (a height under twice the radius gives a ball). The radius grows with the larger of the
// x and z scales, the height with the y scale.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);

 protected:
  std::unique_ptr<ColliderShape> CreateShape(const Vec3& scale) const override;
  // Static geometry takes the capsule's bounding box.
  void AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace engine
