#include "vehicles/HorseInputController.h"

#include "engine/World.h"
#include "engine/input/Input.h"
#include "match/GameController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/HorseController.h"
#include "vehicles/OurRiddenVehicle.h"

namespace vehicles {

void HorseInputController::Start() {
  buttons_.Hold(
      accelBtn, [this] { OnAccelDown(); }, [this] { OnAccelUp(); });
  buttons_.Hold(
      brakeBtn, [this] { OnBrakeDown(); }, [this] { OnBrakeUp(); });
  buttons_.Hold(
      leftBtn, [this] { OnLeftDown(); }, [this] { OnLeftUp(); });
  buttons_.Hold(
      rightBtn, [this] { OnRightDown(); }, [this] { OnRightUp(); });
  buttons_.Tap(leaveBtn, [this] {
    if (auto* switcher = CarOrPlayerSwitcher::instance(world())) switcher->GetOutFromCar();
  });
  gun_.Bind(world(), buttons_, shootBtn);
  buttons_.Show(panel, false);
}

void HorseInputController::Update() {
  auto* horse = OurRiddenVehicle<HorseController>(world());
  if (horse != horseController.Get()) {
    accel = steer = 0;
    horseController = horse;
  }
  buttons_.Show(panel, horse && match::GameController::isMobile(world()));
  gun_.Update(world(), horse);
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
