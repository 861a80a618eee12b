#include "vehicles/HorseInputController.h"

#include "character/CharacterMotor.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "match/GameController.h"
#include "vehicles/HorseController.h"

namespace vehicles {

void HorseInputController::Update() {
  const match::GameController* controller = match::GameController::instance(world());
  character::CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  auto* horse = player ? dynamic_cast<HorseController*>(player->RiddenVehicle()) : nullptr;
  if (horse != horseController.Get()) {
    accel = steer = 0;
    horseController = horse;
  }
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
