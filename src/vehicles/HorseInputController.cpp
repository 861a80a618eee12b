/*
 * Turns held buttons or the desktop axes into accel and steer and hands them to the ridden horse
 * every frame. On touch devices the values stay as the button callbacks left them.
 */
#include "vehicles/HorseInputController.h"

#include "engine/World.h"
#include "engine/input/Input.h"
#include "match/GameController.h"
#include "vehicles/HorseController.h"
#include "vehicles/OurRiddenVehicle.h"

namespace vehicles {

void HorseInputController::Start() {
  panel_.buttons.Hold(
      accelBtn, [this] { OnAccelDown(); }, [this] { OnAccelUp(); });
  panel_.buttons.Hold(
      brakeBtn, [this] { OnBrakeDown(); }, [this] { OnBrakeUp(); });
  panel_.buttons.Hold(
      leftBtn, [this] { OnLeftDown(); }, [this] { OnLeftUp(); });
  panel_.buttons.Hold(
      rightBtn, [this] { OnRightDown(); }, [this] { OnRightUp(); });
  panel_.Bind(world(), leaveBtn, shootBtn, panel);
}

void HorseInputController::Update() {
  auto* horse = OurRiddenVehicle<HorseController>(world());
  if (horse != horseController.Get()) {
    // Input held on the last horse must not carry over to the next one.
    accel = steer = 0;
    horseController = horse;
  }
  // Comes before the values are handed over, because hiding the panel runs the button releases,
  // which zero them.
  panel_.Update(world(), horse, panel);
  if (!horse) return;
  if (!match::GameController::isMobile(world())) {
    const engine::Input& input = world().Get<engine::Input>();
    accel = input.GetAxis("Vertical");
    steer = input.GetAxis("Horizontal");
  }
  horse->SetAccel(accel);
  horse->SetSteer(steer);
}

}  // namespace vehicles
