#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the character capsule touched something during its last move.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAny(CollisionFlags set, CollisionFlags flags) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flags)) != 0;
}

// An upright capsule moved by the game with Move: it slides along walls, climbs steps up to
// stepOffset, does not walk up slopes steeper than slopeLimit and keeps skinWidth away from what
// it touches. It is kinematic: it pushes nothing and has no gravity of its own (the caller adds
// its vertical speed to the displacement). Triggers never block it but fire for it; rigid bodies
// bump into it. The capsule stays upright whatever the object's rotation; center turns with it.
class CharacterController : public Collider {
 public:
  // Moves the object by displacement as far as the world allows; returns the sides touched.
  CollisionFlags Move(const Vec3& displacement);

  // Standing on something after the last move.
  bool isGrounded() const { return HasAny(collisionFlags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return collisionFlags_; }
  // Distance actually travelled in the last move divided by that frame's delta time.
  const Vec3& velocity() const { return velocity_; }

  float radius() const { return radius_; }
  void SetRadius(float radius);
  // Full height, end caps included.
  float height() const { return height_; }
  void SetHeight(float height);
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float offset) { stepOffset_ = offset; }
  // Steepest walkable slope, in degrees.
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float width) { skinWidth_ = width; }

 protected:
  std::unique_ptr<ColliderShape> CreateShape(const Vec3& scale) const override;
  // A character is not static geometry: it adds nothing.
  void AppendGeometry(std::vector<Vec3>&, std::vector<int>&) const override {}

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.0f;
  float skinWidth_ = 0.08f;
  CollisionFlags collisionFlags_ = CollisionFlags::None;
  Vec3 velocity_;
};

}  // namespace engine
