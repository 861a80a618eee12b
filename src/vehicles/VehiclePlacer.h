#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Transform;
}

namespace vehicles {

// The vehicles a map starts with: the master client of a new room spawns each template at its spot as
// a scene object of the room, once per room (the room property "vh" says it is done), so that players
// who join later get the same vehicles from the room. A wrecked vehicle is not placed again. The world
// setting "vehicles.place" "false" leaves them out (rooster-sim --no-vehicles).
class VehiclePlacer : public engine::Component {
 public:
  static constexpr const char* PLACED_KEY = "vh";

  // Vehicle templates and their spots, by index.
  std::vector<std::string> vehicles;
  std::vector<engine::Transform*> spots;

  void Start() override;
};

}  // namespace vehicles
