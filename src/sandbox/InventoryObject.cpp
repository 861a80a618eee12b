/*
 * Keeps an object's rigid body in step with who owns it and whether it is held. Awake settles the
 * body, hooks up the view's ownership event and pose stream, applies the ownership rule and only
 * then announces the object. Select, Deselect and ownership changes later switch the body between
 * simulated and kinematic.
 */
#include "sandbox/InventoryObject.h"

#include "core/NetView.h"
#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "sandbox/SandboxState.h"
#include "service/client/NetViewComponent.h"

namespace sandbox {

InventoryObject::InventoryObject() {
  ExposeMethod("FadeVelocity", [this] { FadeVelocity(); });
}

void InventoryObject::Awake() {
  InventoryItem::Awake();
  rb = GetComponent<engine::Rigidbody>();
  if (isPhysicsObject) {
    if (!rb) rb = &gameObject().AddComponent<engine::Rigidbody>();
  } else if (rb) {
    // rb is cleared along with the component, and the null then makes the later body code skip
    // this object.
    world().Destroy(*rb);
    rb = nullptr;
  }
  if (view_) {
    ownershipChanged_ = view_->OwnershipChanged.Subscribe([this](int, int) { FollowOwnership(); });
    view_->SetStreamHandlers([this](core::StreamWriter& out) { WriteState(out); },
                             [this](core::StreamReader& in) { ReadState(in); });
  }
  FollowOwnership();
  Announce();
}

void InventoryObject::Announce() {
  SandboxState& state = world().Get<SandboxState>();
  // The number is taken before the event, so handlers already see it.
  createdOrder = ++state.createdCount;
  state.CreatedEvent.Invoke(*this);
}

void InventoryObject::OnDestroy() {
  ownershipChanged_.Reset();
}

void InventoryObject::FollowOwnership() {
  if (!rb) return;
  // Both conditions matter: gaining ownership of an object while it is held must not let it start
  // falling.
  const bool simulated = IsMine() && !_isSelected;
  rb->SetIsKinematic(!simulated);
  rb->SetUseGravity(simulated);
}

void InventoryObject::WriteState(core::StreamWriter& out) const {
  out.Write(transform().position());
  out.Write(transform().rotation());
}

void InventoryObject::ReadState(core::StreamReader& in) {
  engine::Vec3 position;
  engine::Quat rotation;
  // Both values are read before the ownership check, so the pose is taken off the stream even when
  // the owner ignores it.
  if (!in.Read(position) || !in.Read(rotation)) return;
  if (IsMine()) return;
  transform().SetPositionAndRotation(position, rotation.Normalized());
}

std::string InventoryObject::icon() const {
  const data::ShopItem* item = GetComponent<data::ShopItem>();
  return item ? item->icon : itemIcon;
}

engine::Vec3 InventoryObject::Size() const {
  const engine::Collider* collider = GetComponentInChildren<engine::Collider>();
  return collider ? collider->bounds().Size() : engine::Vec3(1, 1, 1);
}

void InventoryObject::Select(int) {
  _isSelected = true;
  if (rb) rb->SetIsKinematic(true);
}

void InventoryObject::Deselect(int) {
  // Cleared first, because FollowOwnership reads it and would otherwise keep the body kinematic.
  _isSelected = false;
  FollowOwnership();
}

void InventoryObject::OnCollisionExit(const engine::Collision&) {
  if (IsMine()) return;
  // Dropping the pending call restarts the wait: collisions ending at 0 s and 1.5 s stop the body
  // at 3.5 s, not at 2 s.
  CancelInvoke("FadeVelocity");
  Invoke("FadeVelocity", FADE_VELOCITY_DELAY);
}

void InventoryObject::FadeVelocity() {
  if (!rb) return;
  rb->SetVelocity(engine::Vec3::Zero());
  rb->SetAngularVelocity(engine::Vec3::Zero());
}

void InventoryObject::Thow(const engine::Vec3& vel) {
  if (!rb) rb = &gameObject().AddComponent<engine::Rigidbody>();
  // Makes the body dynamic whatever the ownership or selection; a later FollowOwnership applies
  // the usual rule again.
  rb->SetIsKinematic(false);
  rb->SetUseGravity(true);
  rb->SetVelocity(vel);
}

}  // namespace sandbox
