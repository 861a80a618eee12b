#pragma once

#include "vehicles/GunTrigger.h"
#include "vehicles/HoldButtons.h"

namespace engine {
class GameObject;
class Widget;
class World;
}  // namespace engine

namespace vehicles {

class Vehicle;

// A vehicle's control panel as every kind has it: its own held buttons, the leave button that gets our
// player out, and the mounted gun's trigger; the panel shows on touch devices while our player rides.
class RidePanel {
 public:
  HoldButtons buttons;

  // Binds the leave and shoot buttons and hides the panel until our player rides.
  void Bind(engine::World& world, engine::Widget* leaveBtn, engine::Widget* shootBtn,
            engine::GameObject* panel);
  // Every frame, with the vehicle of this panel's kind our player rides (null when none).
  void Update(engine::World& world, Vehicle* ridden, engine::GameObject* panel);

 private:
  GunTrigger gun_;
};

}  // namespace vehicles
