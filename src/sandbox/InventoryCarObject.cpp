#include "sandbox/InventoryCarObject.h"

#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "match/ISandboxVehicle.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace sandbox {

void InventoryCarObject::Awake() {
  InventoryItem::Awake();
  myCar = GetComponent<match::ISandboxVehicle>();
  rb = GetComponent<engine::Rigidbody>();
  Announce();
}

void InventoryCarObject::LateUpdate() {
  // The vehicle sets its body as its seat and view change; a held one goes where its holder carries it.
  if (_isSelected && rb && !rb->isKinematic()) rb->SetIsKinematic(true);
}

bool InventoryCarObject::isSelected() const {
  return _isSelected || (myCar && myCar->IsOccupied());
}

void InventoryCarObject::Select(int senderViewId) {
  if (!isSelectable) return;
  _isSelected = true;
  if (!world().Get<service::NetworkClient>().FindView(senderViewId)) return;
  if (myCar) myCar->EnablePhysics(false);
  if (rb) rb->SetIsKinematic(true);
}

void InventoryCarObject::Deselect(int senderViewId) {
  _isSelected = false;
  const service::NetViewComponent* sender = world().Get<service::NetworkClient>().FindView(senderViewId);
  // The holder's client owns the vehicle and simulates it; every other copy follows its stream.
  if (!sender || !sender->IsOwnedLocally()) return;
  if (myCar) myCar->EnablePhysics(true);
}

}  // namespace sandbox
