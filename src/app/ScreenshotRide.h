#pragma once

#include <string>

#include "engine/Component.h"

namespace app {

// For screenshots of vehicles: with the world setting "screenshot.ride" naming a vehicle template
// ("Car", "Moto", "Heli", "Plane", "Horse"...), our player, once in the match, is put beside the
// nearest vehicle of that name and boards it, so that the vehicle's camera shows it.
class ScreenshotRide : public engine::Component {
 public:
  // From being put beside the vehicle to boarding it (its sensor has offered it by then).
  static constexpr double BOARD_AFTER = 0.5;

  void Awake() override;
  void Update() override;

 private:
  std::string vehicleName_;
  double besideSince_ = -1;
  bool done_ = false;
};

}  // namespace app
