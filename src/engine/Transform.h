#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of a scene object, relative to its parent. World values are cached
// and recomputed after a change of this transform or of any parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local pose.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& value);
  void SetLocalRotation(const Quat& value);
  void SetLocalScale(const Vec3& value);
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& value);
  void SetRotation(const Quat& value);
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  void SetForward(const Vec3& direction) { SetRotation(Quat::LookRotation(direction)); }

  void Translate(const Vec3& offset, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3::Up());

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return Quat::Inverse(rotation()) * world; }
  Vec3 TransformVector(const Vec3& local) const { return rotation() * Vec3::Scale(local, lossyScale()); }
  Mat4 localToWorldMatrix() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world pose by default; otherwise keeps the local values under the new parent.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // A descendant by path of names, "Body/Head/Comb"; null when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);

  // Grows whenever the world pose of this transform may have changed.
  uint64_t changeCount() const;

 private:
  void MarkChanged();
  void MarkDirty();
  void UpdateWorld() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_ = Vec3::Zero();
  Quat localRotation_ = Quat::Identity();
  Vec3 localScale_ = Vec3::One();

  // A dirty transform's descendants are all dirty too: a world pose is only worked out from its
  // parent's, which cleans the parent first.
  mutable bool worldDirty_ = true;
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_;
  // World-wide stamp of the last change of the local pose or the parent.
  uint64_t changeStamp_ = 0;
};

}  // namespace engine
