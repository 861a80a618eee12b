#include "vehicles/CarInputController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "match/GameController.h"
#include "vehicles/CarController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/OurRiddenVehicle.h"

namespace vehicles {

CarInputController* CarInputController::instance(engine::World& world) {
  return world.Singleton<CarInputController>();
}

void CarInputController::Awake() {
  world().RegisterSingleton<CarInputController>(*this);
}

void CarInputController::Start() {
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

void CarInputController::Update() {
  auto* car = OurRiddenVehicle<CarController>(world());
  if (car != carController.Get()) {
    StopAllActions();
    carController = car;
  }
  buttons_.Show(panel, car && match::GameController::isMobile(world()));
  gun_.Update(world(), car);
  if (!car) return;
  if (!match::GameController::isMobile(world()) && car->Alive()) {
    const engine::Input& input = world().Get<engine::Input>();
    const float vertical = input.GetAxis("Vertical");
    accel = std::max(0.0f, vertical);
    brake = std::max(0.0f, -vertical);
    steer = input.GetAxis("Horizontal");
    car->pitch = vertical;
    car->roll = steer;
  }
  ebrake = accel == 0 && brake == 0 ? IDLE_HAND_BRAKE : 0;
  Write();
}

void CarInputController::OnDisable() {
  StopAllActions();
}

void CarInputController::Write() {
  CarController* car = carController.Get();
  if (!car) return;
  car->accel = accel;
  car->brake = brake;
  car->steer = steer;
  car->ebrake = ebrake;
}

void CarInputController::StopAllActions() {
  accel = brake = steer = 0;
  ebrake = IDLE_HAND_BRAKE;
  Write();
}

}  // namespace vehicles
