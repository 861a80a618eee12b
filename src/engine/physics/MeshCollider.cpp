/*
 * Checks a triangle list and turns it into a Bullet triangle mesh for static collision. The stored
 * vertices stay unscaled; each rebuild makes a scaled copy that lives in the shape, because Bullet
 * refers to the arrays it is given and does not copy them.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  const int count = static_cast<int>(vertices.size());
  bool valid = indices.size() % 3 == 0;
  // Without vertices every index is out of range, while two empty lists pass and clear the mesh.
  for (int index : indices) valid = valid && index >= 0 && index < count;
  if (!valid) {
    world().logger().Write(LogLevel::Error, "MeshCollider on " + gameObject().name() +
                                                ": refused a mesh of " + std::to_string(vertices.size()) +
                                                " vertices and " + std::to_string(indices.size()) +
                                                " indices");
    return false;
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
  return true;
}

std::unique_ptr<ColliderShape> MeshCollider::CreateShape(const Vec3& scale) const {
  // Past this check at least one vertex exists, since SetMesh accepted an index into the list;
  // vertices[0] below relies on that.
  if (indices_.empty()) return nullptr;
  auto shape = std::make_unique<ColliderShape>();
  shape->attachable = false;
  shape->offset = Vec3::Scale(center(), scale);
  for (const Vec3& v : vertices_) shape->vertices.push_back(ToBullet(Vec3::Scale(v, scale)));
  shape->indices = indices_;
  shape->mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(shape->indices.size() / 3), shape->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(shape->vertices.size()), shape->vertices[0].m_floats,
      static_cast<int>(sizeof(btVector3)));
  // The constructor builds its search tree from the arrays at once, so they must be filled before
  // this.
  shape->shape = std::make_unique<btBvhTriangleMeshShape>(shape->mesh.get(), true);
  return shape;
}

void MeshCollider::AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const {
  const int base = static_cast<int>(vertices.size());
  for (const Vec3& v : vertices_) vertices.push_back(transform().TransformPoint(center() + v));
  for (int index : indices_) triangles.push_back(base + index);
}

}  // namespace engine
