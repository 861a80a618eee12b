#pragma once

#include <string>

#include "engine/Object.h"

namespace engine {
class Widget;
class World;
}  // namespace engine

namespace vehicles {

class HoldButtons;
class Vehicle;

// The fire control of the mounted gun of the vehicle our player rides, shared by the vehicles' control
// panels: the panel's shoot button, shown only when that vehicle has a gun, and on the desktop the fire
// key (the world setting "keys.fire", the left mouse button as on foot). Fire stops when our player
// gets off or the vehicle changes.
class GunTrigger {
 public:
  void Bind(engine::World& world, HoldButtons& buttons, engine::Widget* shootBtn);
  // Every frame, with the vehicle our player rides (null when none).
  void Update(engine::World& world, Vehicle* ridden);

 private:
  void Hold(bool down);

  engine::Ref<Vehicle> vehicle_;
  engine::Widget* button_ = nullptr;
  std::string key_ = "Mouse0";
  bool held_ = false;
};

}  // namespace vehicles
