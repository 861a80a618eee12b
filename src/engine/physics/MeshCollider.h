#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A static triangle mesh in local space: three indices per triangle into the vertex list. It never
// joins a Rigidbody, so it suits level geometry (a map built from boxes works as one mesh).
class MeshCollider : public Collider {
 public:
  // Replaces the mesh. A list whose length is not a multiple of three or that points outside the
  // vertices is refused with a log line and leaves the mesh as it was.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 protected:
  std::unique_ptr<ColliderShape> CreateShape(const Vec3& scale) const override;
  void AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
