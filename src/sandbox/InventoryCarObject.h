#pragma once

#include "sandbox/InventoryObject.h"

namespace match {
class ISandboxVehicle;
}

namespace sandbox {

// A car or motorbike players place in the sandbox: a vehicle (match::ISandboxVehicle, the vehicle base)
// that is also a sandbox object. The vehicle keeps its own pose stream, rigid body and rules of who
// simulates it; this part adds the catalogue entry, the hit points' removal, and the holding: a held
// vehicle's own physics is off and its body kinematic on every client, and the holder's client (which
// owns the view by then) turns the physics back on when it lets go. An occupied vehicle counts as selected,
// so nobody picks it up from under its driver.
//
// Its view's ownership is Takeover (as every sandbox object's): the holder and the driver both take it
// by asking, and the driver asks again whenever somebody else takes it.
class InventoryCarObject : public InventoryObject {
 public:
  match::ISandboxVehicle* myCar = nullptr;

  void Awake() override;
  void LateUpdate() override;

  bool isSelected() const override;
  void Select(int senderViewId) override;
  void Deselect(int senderViewId) override;
};

// A motorbike: a car object in every respect.
class InventoryMotoObject : public InventoryCarObject {};

}  // namespace sandbox
