/*
 * Turns the shoot button and the fire key into start and stop calls on the ridden vehicle. Both go
 * through Hold, which acts only on a change, so repeated presses do not restart the fire.
 */
#include "vehicles/GunTrigger.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Widget.h"
#include "match/GameController.h"
#include "vehicles/HoldButtons.h"
#include "vehicles/Vehicle.h"

namespace vehicles {

void GunTrigger::Bind(engine::World& world, HoldButtons& buttons, engine::Widget* shootBtn) {
  key_ = world.Setting("keys.fire", key_);
  button_ = shootBtn;
  buttons.Hold(
      shootBtn, [this] { Hold(true); }, [this] { Hold(false); });
}

void GunTrigger::Update(engine::World& world, Vehicle* ridden) {
  if (ridden != vehicle_.Get()) {
    // Released before vehicle_ changes, so that the stop reaches the vehicle being left and not
    // the new one.
    Hold(false);
    vehicle_ = ridden;
  }
  const bool armed = ridden && ridden->Shootable();
  if (button_ && button_->gameObject().activeSelf() != armed) button_->gameObject().SetActive(armed);
  if (!armed || match::GameController::isMobile(world)) return;
  const engine::Input& input = world.Get<engine::Input>();
  if (input.GetKeyDown(key_)) Hold(true);
  if (input.GetKeyUp(key_)) Hold(false);
}

void GunTrigger::Hold(bool down) {
  Vehicle* vehicle = vehicle_.Get();
  if (down == held_ || !vehicle) {
    // Without a vehicle a press is not remembered, so held_ cannot stay set with nothing firing.
    held_ = down && vehicle;
    return;
  }
  held_ = down;
  if (down) {
    vehicle->StartShoot(0);
  } else {
    vehicle->StopShooting();
  }
}

}  // namespace vehicles
