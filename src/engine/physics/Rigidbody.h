#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

struct BodyState;

// How AddForce and AddTorque read their value.
enum class ForceMode {
  Force,           // newtons (newton metres), spread over the next physics step
  Acceleration,    // like Force, but independent of mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres (radians) per second, at once, independent of mass
};

// Motion a rigid body may not have, along or about the world axes.
enum class RigidbodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flags)) != 0;
}

// Puts its object under physics: the colliders on the object and its children (down to the next
// Rigidbody) move as one body. A dynamic body is moved by gravity, forces and contacts and writes its
// pose to the transform after each physics step; a kinematic one is moved by the game (its transform,
// or MovePosition/MoveRotation) and pushes dynamic bodies without being pushed. Setting the transform
// of a dynamic body teleports it and keeps its velocity. Velocities are in units (radians) per second.
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Linear and angular damping, per second: velocity shrinks by the factor exp(-drag * dt).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // Centre of mass in the object's local space: by default the volume-weighted centre of the colliders.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);
  // Velocity of the body at a world point, spin included.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  // Forces wake the body. They do nothing while the body is kinematic or not in the physics world.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode = ForceMode::Force);

  // Where a kinematic body is to be after the next physics step (a dynamic one is placed there).
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  // A body at rest for a while sleeps until something touches it or a force wakes it.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsState;

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  std::optional<Vec3> centerOfMass_;  // set by the game; otherwise from the colliders
  Vec3 velocity_;                     // kept here only while the body is not in the physics world
  Vec3 angularVelocity_;
  BodyState* state_ = nullptr;  // owned by Physics while the body is in the physics world
};

}  // namespace engine
