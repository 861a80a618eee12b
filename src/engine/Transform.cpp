/*
 * Keeps a tree of local poses and works out world poses only when they are read. A change of the
 * local pose or the parent ends in MarkChanged, which stamps the transform and marks its subtree
 * dirty; the next world read goes through UpdateWorld, which cleans the parents first. World
 * setters convert the value into the parent's space and store it through the local setters, so the
 * world values are just a cache. Child lists hold plain pointers and are edited by SetParent and
 * SetSiblingIndex.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {
// A zero scale on an axis has no inverse, so that axis gives 0 instead of infinity or NaN: (6, 4,
// 5) by (2, 0, 1) gives (3, 0, 5).
Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
  auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return Vec3(div(v.x, s.x), div(v.y, s.y), div(v.z, s.z));
}
}  // namespace

void Transform::MarkChanged() {
  changeStamp_ = ++owner_.world().lastPoseStamp_;
  MarkDirty();
}

void Transform::MarkDirty() {
  // Already dirty means the whole subtree is dirty, so the walk can stop here. Cleaning a child
  // while its parent stays dirty would break this.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

uint64_t Transform::changeCount() const {
  // A change anywhere up the chain takes a fresh, larger stamp.
  uint64_t latest = changeStamp_;
  // With an own stamp of 3 and a parent moved at stamp 7 the result is 7; comparing only the own
  // stamp would miss the parent's move.
  for (const Transform* t = parent_; t; t = t->parent_) latest = std::max(latest, t->changeStamp_);
  return latest;
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  if (parent_) {
    const Vec3 parentScale = parent_->lossyScale();
    const Quat parentRotation = parent_->rotation();
    // The offset is scaled, then rotated, then moved: local x 3 under an unrotated parent at x 10
    // with scale 2 lands at 16.
    worldPosition_ = parent_->position() + parentRotation * Vec3::Scale(localPosition_, parentScale);
    worldRotation_ = parentRotation * localRotation_;
    worldScale_ = Vec3::Scale(parentScale, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& value) {
  localPosition_ = value;
  MarkChanged();
}

void Transform::SetLocalRotation(const Quat& value) {
  localRotation_ = value.Normalized();
  MarkChanged();
}

void Transform::SetLocalScale(const Vec3& value) {
  localScale_ = value;
  MarkChanged();
}

Vec3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}

Quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPosition(const Vec3& value) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

void Transform::SetRotation(const Quat& value) {
  SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * value : value);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::Translate(const Vec3& offset, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  const Quat delta = Quat::Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, below, about the
    // world's.
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat delta = Quat::AngleAxis(degrees, axis);
  SetPositionAndRotation(point + delta * (position() - point), delta * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 direction = target - position();
  // A target at the transform's own position gives no direction, so the rotation stays.
  if (direction.SqrMagnitude() > 0.0f) SetRotation(Quat::LookRotation(direction, worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return position() + rotation() * Vec3::Scale(local, lossyScale());
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return SafeDivide(Quat::Inverse(rotation()) * (world - position()), lossyScale());
}

Mat4 Transform::localToWorldMatrix() const {
  return Mat4::TRS(position(), rotation(), lossyScale());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a loop
  }
  // Read before the links change, since a dirty pose would afterwards be worked out from the new
  // parent.
  const Vec3 oldPosition = position();
  const Quat oldRotation = rotation();
  const Vec3 oldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(oldPosition);
      localRotation_ = (Quat::Inverse(parent_->rotation()) * oldRotation).Normalized();
      localScale_ = SafeDivide(oldScale, parent_->lossyScale());
    } else {
      localPosition_ = oldPosition;
      localRotation_ = oldRotation;
      localScale_ = oldScale;
    }
  }
  MarkChanged();
  owner_.OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  // An empty path gives this transform itself. At each level the first child of that name is
  // taken, with no return to a later one of the same name.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->owner_.name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // The index counts places after the removal: in A, B, C, moving A to 2 gives B, C, A. Larger
  // values are clamped to the end.
  std::erase(siblings, this);
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

}  // namespace engine
