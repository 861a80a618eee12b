#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace character {
class CharacterMotor;
}

namespace vehicles {

class CarCamera;
class HeliCamera;
class HorseCamera;
class Vehicle;

// Our player's way into vehicles and out of them, on the main camera object: the board button asks
// the offered vehicle's seat (EnterCar), the leave button, our player's death and the vehicle's wreck
// get it off (GetOutFromCar). When our player sits down or gets off it switches the game window's
// controls and the vehicle camera (the car camera for cars, motorbikes and planes, the helicopter camera on
// the helicopter's mount, the horse camera), and tells the on-foot cameras (EnteredVehicle,
// LeftVehicle).
class CarOrPlayerSwitcher : public engine::Component {
 public:
  static CarOrPlayerSwitcher* instance(engine::World& world = engine::World::Current());

  CarCamera* carCamera = nullptr;
  HeliCamera* heliCamera = nullptr;
  HorseCamera* horseCamera = nullptr;

  // Our player sat down in that vehicle, or got off it.
  core::Event<Vehicle&> EnteredVehicle;
  core::Event<> LeftVehicle;

  void Awake() override;
  void Update() override;

  // The board button: asks for the seat of the vehicle our player was offered.
  void EnterCar();
  // The leave button.
  void GetOutFromCar();
  // The vehicle our player rides, or null.
  Vehicle* RiddenVehicle() const;

 private:
  void Follow(character::CharacterMotor& player);
  void OnSatDown(Vehicle& vehicle);
  void OnGotOff();

  engine::Ref<character::CharacterMotor> player_;
  core::Subscription sat_, left_, crashed_;
};

}  // namespace vehicles
