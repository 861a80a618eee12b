/*
 * Counts boardings, vehicle kills and wrecks from events. Update looks for characters each frame
 * and for vehicles at intervals, and stores a subscription beside each one it finds; kills arrive
 * through a single subscription made in Awake. The lists of watched objects keep one object from
 * being subscribed to, and so counted, twice.
 */
#include "app/VehicleTally.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "engine/World.h"
#include "match/GameController.h"
#include "vehicles/Vehicle.h"

namespace app {

using character::CharacterMotor;

void VehicleTally::Awake() {
  killed_ = match::GameController::PlayerKilled(world()).Subscribe(
      [this](CharacterMotor& victim) { OnPlayerKilled(victim); });
}

void VehicleTally::Update() {
  // Drops the entries whose character is gone, along with their subscriptions.
  std::erase_if(characters_, [](const Watched& watched) { return !watched.character; });
  if (const match::GameController* controller = match::GameController::instance(world())) {
    for (const engine::Ref<CharacterMotor>& entry : controller->Players) {
      CharacterMotor* character = entry.Get();
      const bool known = std::any_of(characters_.begin(), characters_.end(), [&](const Watched& watched) {
        return watched.character.Get() == character;
      });
      if (!character || known) continue;
      Watched watched{character, {}};
      // The raw pointer is good inside the handler, since it is the character's own event that
      // calls it.
      watched.sat = character->PlayerSitCar.Subscribe(
          [this, character](character::IPlayerSittableVehicle&) { ++boardings[character->playerInfo.name]; });
      characters_.push_back(std::move(watched));
    }
  }

  const double now = world().time().time;
  if (now < nextVehicleScan_) return;
  // Counted from now and not from the time that was due, so a long frame leads to one scan instead
  // of several. As the first due time is 0, the first Update already scans.
  nextVehicleScan_ = now + VEHICLE_SCAN_INTERVAL;
  std::erase_if(vehicles_, [](const WatchedVehicle& watched) { return !watched.vehicle; });
  for (vehicles::Vehicle* vehicle : world().FindObjectsOfType<vehicles::Vehicle>()) {
    const bool known = std::any_of(vehicles_.begin(), vehicles_.end(), [&](const WatchedVehicle& watched) {
      return watched.vehicle.Get() == vehicle;
    });
    if (known) continue;
    // One wrecked before this client first saw it is not counted again.
    if (vehicle->crashed) continue;
    WatchedVehicle watched{vehicle, {}};
    watched.crashed = vehicle->Crashed.Subscribe([this](vehicles::Vehicle&) { ++vehiclesDestroyed; });
    vehicles_.push_back(std::move(watched));
  }
}

void VehicleTally::OnPlayerKilled(CharacterMotor& victim) {
  const match::GameController* controller = match::GameController::instance(world());
  if (!controller) return;
  for (const engine::Ref<CharacterMotor>& entry : controller->Players) {
    const CharacterMotor* killer = entry.Get();
    // The killer is the player whose view id the victim recorded. The victim itself is passed
    // over, so killing oneself counts for nobody.
    if (!killer || killer == &victim || killer->ViewId() != victim.lastKillerId) continue;
    if (killer->isInCar) ++vehicleKills[killer->playerInfo.name];
    // The search ends at the killer, whether or not it was riding.
    return;
  }
}

}  // namespace app
