/*
 * Ties a collider component to its record in the physics state. Enabling the component creates the
 * record and disabling it destroys it; in between, state_ points to it. The setters store the new
 * value first and then rebuild the shape from it, which does nothing while the collider has no
 * record, because enabling builds from the stored values anyway. Box triangles for static geometry
 * come from the live transform instead and need no record.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetMeetsStatic(bool meets) {
  if (meets == meetsStatic_) return;
  meetsStatic_ = meets;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  return state_ && state_->body ? state_->body->rigidbody : nullptr;
}

Bounds Collider::bounds() const {
  Bounds box(transform().position(), Vec3::Zero());
  if (!state_ || !state_->shape) return box;
  btVector3 min, max;
  state_->shape->shape->getAabb(state_->owner->ColliderFrame(*state_), min, max);
  box.SetMinMax(FromBullet(min), FromBullet(max));
  return box;
}

void Collider::OnEnable() {
  world().Get<Physics>().state_->AddCollider(*this);
}

void Collider::OnDisable() {
  // Find can come back empty, and then there is no record left to remove.
  if (Physics* physics = world().Find<Physics>()) physics->state_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (state_) state_->owner->RebuildCollider(*state_);
}

void Collider::AppendBox(const Vec3& localCenter, const Vec3& halfSize, std::vector<Vec3>& vertices,
                         std::vector<int>& triangles) const {
  const Transform& t = transform();
  const int base = static_cast<int>(vertices.size());
  // Corner i has x, y and z at +half where bits 0, 1 and 2 of i are set.
  for (int i = 0; i < 8; ++i) {
    // For example i = 5 (binary 101) gives the corner at +x, -y, +z.
    const Vec3 corner((i & 1 ? 1.0f : -1.0f) * halfSize.x, (i & 2 ? 1.0f : -1.0f) * halfSize.y,
                      (i & 4 ? 1.0f : -1.0f) * halfSize.z);
    vertices.push_back(t.TransformPoint(localCenter + corner));
  }
  static constexpr int FACES[12][3] = {{1, 3, 7}, {1, 7, 5}, {0, 4, 6}, {0, 6, 2}, {2, 6, 7}, {2, 7, 3},
                                       {0, 1, 5}, {0, 5, 4}, {4, 5, 7}, {4, 7, 6}, {0, 2, 3}, {0, 3, 1}};
  // A mirroring scale turns the box inside out; swap the winding back.
  const Vec3 scale = t.lossyScale();
  // One or three negative axes mirror the box; two cancel out, which amounts to a rotation and
  // keeps the winding.
  const bool mirrored = scale.x * scale.y * scale.z < 0;
  for (const auto& face : FACES) {
    triangles.push_back(base + face[0]);
    triangles.push_back(base + (mirrored ? face[2] : face[1]));
    triangles.push_back(base + (mirrored ? face[1] : face[2]));
  }
}

}  // namespace engine
