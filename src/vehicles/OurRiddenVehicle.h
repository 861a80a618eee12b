#pragma once

#include "character/CharacterMotor.h"
#include "engine/World.h"
#include "match/GameController.h"

namespace vehicles {

// The vehicle of kind T that the local player rides, or null (on foot, another kind, no match).
template <class T>
T* OurRiddenVehicle(engine::World& world) {
  const match::GameController* controller = match::GameController::instance(world);
  const character::CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  return player ? dynamic_cast<T*>(player->RiddenVehicle()) : nullptr;
}

}  // namespace vehicles
