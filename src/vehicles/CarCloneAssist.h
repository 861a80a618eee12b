#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {
class Transform;
}

namespace vehicles {

class CarController;

// Turns the wheel models of a car whose wheel physics is off, from the stream's steering and speed:
// front wheels turn by steer x 32 degrees, every wheel spins by speed x frame time x 900 degrees
// (left and right wheels the opposite ways). Enabled exactly while the car's wheel physics is off.
class CarCloneAssist : public engine::Component {
 public:
  static constexpr float STEER_DEGREES = 32;
  static constexpr float SPIN_DEGREES = 900;

  float speed = 0;
  float steer = 0;
  CarController* car = nullptr;
  // The wheel models, front ones first (the first child of each wheel pivot).
  std::vector<engine::Transform*> FrontWheelBodyes;
  std::vector<engine::Transform*> BackWheelBodies;

  void Update() override;
  // Physics off: the wheel models turn from here on; on: they are the physics wheels' again.
  void OnPhysicsSwitched(bool enabled);

 private:
  std::vector<float> spin_;
};

}  // namespace vehicles
