/*
 * Follows our player's character and turns its seat events into camera and control changes. Update
 * subscribes to the character's events once it appears, and again when another one replaces it.
 * EnterCar and GetOutFromCar only ask for a change; the cameras and the game window switch when
 * the player's own sit and leave events come back, so both ways of boarding or leaving end in
 * OnSatDown or OnGotOff.
 */
#include "vehicles/CarOrPlayerSwitcher.h"

#include "character/CharacterMotor.h"
#include "character/IPlayerSittableVehicle.h"
#include "core/IGameWindow.h"
#include "engine/GameObject.h"
#include "match/GameController.h"
#include "vehicles/CarCamera.h"
#include "vehicles/HeliCamera.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HorseCamera.h"
#include "vehicles/Vehicle.h"

namespace vehicles {

using character::CharacterMotor;

CarOrPlayerSwitcher* CarOrPlayerSwitcher::instance(engine::World& world) {
  return world.Singleton<CarOrPlayerSwitcher>();
}

void CarOrPlayerSwitcher::Awake() {
  world().RegisterSingleton<CarOrPlayerSwitcher>(*this);
  if (!carCamera) carCamera = GetComponent<CarCamera>();
  if (!heliCamera) heliCamera = GetComponent<HeliCamera>();
  if (!horseCamera) horseCamera = GetComponent<HorseCamera>();
}

void CarOrPlayerSwitcher::Update() {
  const match::GameController* controller = match::GameController::instance(world());
  CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  // Compared with the character already followed, so that the events are subscribed once per
  // character and not every frame.
  if (player && player_.Get() != player) Follow(*player);
}

void CarOrPlayerSwitcher::Follow(CharacterMotor& player) {
  player_ = &player;
  // Assigning to the three members replaces the subscriptions held for the previous character.
  sat_ = player.PlayerSitCar.Subscribe([this](character::IPlayerSittableVehicle& car) {
    if (auto* vehicle = dynamic_cast<Vehicle*>(&car)) OnSatDown(*vehicle);
  });
  left_ = player.PlayerLeaveCar.Subscribe([this](character::IPlayerSittableVehicle&) { OnGotOff(); });
  crashed_ = player.PlayerCrashed.Subscribe([this](CharacterMotor&) { GetOutFromCar(); });
}

Vehicle* CarOrPlayerSwitcher::RiddenVehicle() const {
  const CharacterMotor* player = player_.Get();
  return player ? dynamic_cast<Vehicle*>(player->RiddenVehicle()) : nullptr;
}

void CarOrPlayerSwitcher::EnterCar() {
  CharacterMotor* player = player_.Get();
  if (!player || player->isInCar || !player->IsAlive()) return;
  // This is only a request. Nothing here changes the camera, since the seat may not be granted.
  if (auto* vehicle = dynamic_cast<Vehicle*>(player->myCar.Get())) vehicle->AskSeat(*player);
}

void CarOrPlayerSwitcher::GetOutFromCar() {
  CharacterMotor* player = player_.Get();
  // RiddenVehicle looks through the same player_ and gives null without a player, so player is
  // valid inside this branch.
  if (Vehicle* vehicle = RiddenVehicle()) player->OnLeaveCar(*vehicle);
}

void CarOrPlayerSwitcher::OnSatDown(Vehicle& vehicle) {
  if (auto* window = world().Singleton<core::IGameWindow>()) window->OnEnterVehicleMode(vehicle.vehicleType);
  EnteredVehicle.Invoke(vehicle);
  switch (vehicle.vehicleType) {
    case core::VehicleType::Car:
    case core::VehicleType::Moto:
    case core::VehicleType::Plane:
      if (carCamera) {
        carCamera->Enable();
        carCamera->SetTarget(&vehicle.transform());
      }
      break;
    case core::VehicleType::Heli:
      // The camera needs the helicopter's own mount, so a vehicle of this type that is not a
      // HelicopterController leaves the camera as it is.
      if (auto* heli = dynamic_cast<HelicopterController*>(&vehicle); heli && heliCamera) {
        heliCamera->Enable();
        heliCamera->SeTarget(heli->CamTarget());
      }
      break;
    case core::VehicleType::Horse:
      if (horseCamera) {
        horseCamera->Enable();
        horseCamera->SeTarget(&vehicle.transform());
      }
      break;
  }
}

void CarOrPlayerSwitcher::OnGotOff() {
  // Which camera was on is not recorded, so all three are disabled; HeliCamera detaches the main
  // camera only if it still hangs on its mount.
  if (carCamera) carCamera->Disable();
  if (heliCamera) heliCamera->Disable();
  if (horseCamera) horseCamera->Disable();
  if (auto* window = world().Singleton<core::IGameWindow>()) window->OnEnterPlayerMode();
  LeftVehicle.Invoke();
}

}  // namespace vehicles
