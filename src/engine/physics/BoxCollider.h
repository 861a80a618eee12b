#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size (edge lengths in local space) around center.
class BoxCollider : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);

 protected:
  std::unique_ptr<ColliderShape> CreateShape(const Vec3& scale) const override;
  void AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const override;

 private:
  Vec3 size_ = Vec3::One();
};

}  // namespace engine
