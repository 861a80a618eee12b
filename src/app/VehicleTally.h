#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace character {
class CharacterMotor;
}

namespace vehicles {
class Vehicle;
}

namespace app {

// What one client sees of the vehicles of its matches, for rooster-sim's report, counted from the
// start of the run: every player's boardings (each time its character sits down in a vehicle, as
// the character tells every client), every player's vehicle kills (the kills credited to it while it
// rides a vehicle: run over, or shot with the vehicle's gun) and the vehicles wrecked (each one's
// wreck sequence starting here). Players are named by their nickname. It lives on an object kept
// for the whole run.
class VehicleTally : public engine::Component {
 public:
  // Seconds between two looks for vehicles that came into the world.
  static constexpr double VEHICLE_SCAN_INTERVAL = 0.5;

  std::map<std::string, int> boardings;
  std::map<std::string, int> vehicleKills;
  int vehiclesDestroyed = 0;

  void Awake() override;
  void Update() override;

 private:
  struct Watched {
    engine::Ref<character::CharacterMotor> character;
    core::Subscription sat;
  };
  struct WatchedVehicle {
    engine::Ref<vehicles::Vehicle> vehicle;
    core::Subscription crashed;
  };

  void OnPlayerKilled(character::CharacterMotor& victim);

  std::vector<Watched> characters_;
  std::vector<WatchedVehicle> vehicles_;
  double nextVehicleScan_ = 0;
  core::Subscription killed_;
};

}  // namespace app
