#include "vehicles/CarInputController.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "engine/input/Input.h"
#include "match/GameController.h"
#include "vehicles/CarController.h"

namespace vehicles {

CarInputController* CarInputController::instance(engine::World& world) {
  return world.Singleton<CarInputController>();
}

void CarInputController::Awake() {
  world().RegisterSingleton<CarInputController>(*this);
}

void CarInputController::Update() {
  const match::GameController* controller = match::GameController::instance(world());
  character::CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  auto* car = player ? dynamic_cast<CarController*>(player->RiddenVehicle()) : nullptr;
  if (car != carController.Get()) {
    StopAllActions();
    carController = car;
  }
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
