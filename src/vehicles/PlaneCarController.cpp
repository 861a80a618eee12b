/*
 * Adds a propeller to the car: taking and freeing the seat switch a flag, and Update turns the
 * rotor while it is set.
 */
#include "vehicles/PlaneCarController.h"

#include "engine/Transform.h"
#include "engine/World.h"

namespace vehicles {

void PlaneCarController::Update() {
  CarController::Update();
  if (spinning_ && rotor) rotor->Rotate(engine::Vec3(0, 0, rotorSpeed * world().time().deltaTime));
}

void PlaneCarController::OnSeatTaken() {
  CarController::OnSeatTaken();
  spinning_ = true;
}

void PlaneCarController::OnSeatFreed() {
  spinning_ = false;
  CarController::OnSeatFreed();
}

}  // namespace vehicles
