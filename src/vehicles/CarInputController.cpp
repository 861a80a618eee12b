/*
 * Collects the driving inputs and copies them into the car our player drives. Button callbacks or
 * the desktop axes set the fields, Update derives the hand brake from them, and Write passes all
 * four on. carController remembers the car written to last, so that a change of car can release
 * the old one.
 */
#include "vehicles/CarInputController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "match/GameController.h"
#include "vehicles/CarController.h"
#include "vehicles/OurRiddenVehicle.h"

namespace vehicles {

CarInputController* CarInputController::instance(engine::World& world) {
  return world.Singleton<CarInputController>();
}

void CarInputController::Awake() {
  world().RegisterSingleton<CarInputController>(*this);
}

void CarInputController::Start() {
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

void CarInputController::Update() {
  auto* car = OurRiddenVehicle<CarController>(world());
  if (car != carController.Get()) {
    // Must come before carController changes: the zeroed inputs and the idle hand brake are
    // written to the car being left.
    StopAllActions();
    carController = car;
  }
  panel_.Update(world(), car, panel);
  if (!car) return;
  if (!match::GameController::isMobile(world()) && car->Alive()) {
    const engine::Input& input = world().Get<engine::Input>();
    const float vertical = input.GetAxis("Vertical");
    // One axis feeds two pedals: -0.6 gives accel 0 and brake 0.6. On touch devices this block is
    // skipped and the values set by the buttons stand.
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
