#pragma once

#include <string>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/math/Vec3.h"
#include "sandbox/ISelectable.h"
#include "sandbox/InventoryItem.h"

namespace core {
class StreamReader;
class StreamWriter;
}  // namespace core

namespace engine {
struct Collision;
class Rigidbody;
class Transform;
}  // namespace engine

namespace sandbox {

// A sandbox object players pick up, carry, throw and drop (the props, buildings, food, pets of the
// catalogue). Only its owner simulates it: the owner's copy is a dynamic body with gravity, every other
// copy a kinematic one that shows the pose the owner streams (position and rotation at the send rate).
// Whoever holds an object owns it, so it moves on the holder's client; a free object stays with whoever
// held it last. The view's ownership mode is Takeover, so the room hands it to any player who asks.
//
// A copy that does not belong to this client calms down: FADE_VELOCITY_DELAY seconds after a collision of
// it ends, its rigid body's velocity and spin are set to zero (a later end starts the wait again), so a
// copy knocked loose here does not drift on from what its owner streams.
//
// On creation a physics object gets its rigid body (one is added when the template has none), any other
// object loses the one its template carries, and the world's SandboxState::CreatedEvent is raised.
class InventoryObject : public InventoryItem, public ISelectable {
 public:
  static constexpr float FADE_VELOCITY_DELAY = 2.0f;  // seconds

  bool _isSelected = false;
  bool shouldDeselectAfterCreation = false;
  bool isPhysicsObject = false;
  bool isSelectable = true;
  bool raycastGroundForSpawnPoint = false;
  std::string itemIcon;
  engine::Rigidbody* rb = nullptr;
  // The selection marker of the current selection, set by the holder's placement manager.
  engine::Transform* tempHitPoint = nullptr;
  // When the object was created in this world, counted from 1: lower is older.
  uint64_t createdOrder = 0;

  InventoryObject();

  void Awake() override;
  void OnDestroy() override;
  void OnCollisionExit(const engine::Collision& collision) override;

  virtual bool isSelected() const { return _isSelected; }
  // The shop item's icon when the catalogue sells the object, else itemIcon.
  std::string icon() const;
  // The size of the world-aligned bounds of the object's collider; (1, 1, 1) without one.
  engine::Vec3 Size() const;

  // Held: a rigid body stops moving by itself.
  void Select(int senderViewId) override;
  // Put down: the owner's copy moves by physics again.
  void Deselect(int senderViewId) override;
  // Gives the object a rigid body if it has none and sends it off with that velocity.
  void Thow(const engine::Vec3& vel);
  // Stops the rigid body's motion (the delayed call "FadeVelocity").
  void FadeVelocity();

 protected:
  // Takes its number and tells the world that it is here.
  void Announce();

 private:
  void FollowOwnership();
  void WriteState(core::StreamWriter& out) const;
  void ReadState(core::StreamReader& in);

  core::Subscription ownershipChanged_;
};

}  // namespace sandbox
