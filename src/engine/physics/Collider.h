#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec3.h"

namespace engine {

class Physics;
class Rigidbody;
struct ColliderShape;
struct ColliderState;

// Base of the shapes that take part in physics. A collider follows its object's transform (scale
// included) and layer. It belongs to the nearest Rigidbody on its object or a parent; without one it
// is static. A trigger does not block anything but reports OnTriggerEnter/Stay/Exit.
// Disabling the component (or deactivating its object) takes it out of the physics world.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // A trigger that waits only for what moves (a vehicle's boarding sensor waits for characters)
  // never meets static colliders: physics spends nothing on the ground it stands on.
  bool meetsStatic() const { return meetsStatic_; }
  void SetMeetsStatic(bool meets);
  // Centre of the shape in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);

  // The rigid body moving this collider, or null when it is static.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider as physics sees it; empty at the object's position while
  // the collider is not in the physics world.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The physics shape at the given world scale; null when there is nothing to collide with.
  virtual std::unique_ptr<ColliderShape> CreateShape(const Vec3& scale) const = 0;
  // Appends the collider's solid surface as world-space triangles, wound so that (b - a) x (c - a)
  // points out of the solid.
  virtual void AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const = 0;
  // Rebuilds the physics shape after one of the collider's dimensions changed.
  void ShapeChanged();
  // A box given in local space (centre and half size), transformed by the object's transform.
  void AppendBox(const Vec3& localCenter, const Vec3& halfSize, std::vector<Vec3>& vertices,
                 std::vector<int>& triangles) const;
  ColliderState* state() const { return state_; }

 private:
  friend class Physics;
  friend class PhysicsState;

  bool isTrigger_ = false;
  bool meetsStatic_ = true;
  Vec3 center_;
  ColliderState* state_ = nullptr;  // owned by Physics while the collider is in the physics world
};

}  // namespace engine
