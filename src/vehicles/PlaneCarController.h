#pragma once

#include "vehicles/CarController.h"

namespace engine {
class Transform;
}

namespace vehicles {

// A plane that drives on its wheels and never flies: a car in everything (the car's controls, camera,
// pose stream and sleeping physics), whose propeller spins while somebody sits in it. It stands
// still until somebody boards and stops as its rider gets off. Its boarding sensor is tagged
// "CarSensTrigger".
class PlaneCarController : public CarController {
 public:
  // The propeller, turned about its own forward axis.
  engine::Transform* rotor = nullptr;
  float rotorSpeed = 1080;  // degrees a second

  bool RotorSpinning() const { return spinning_; }

  void Update() override;

 protected:
  void OnSeatTaken() override;
  void OnSeatFreed() override;

 private:
  bool spinning_ = false;
};

}  // namespace vehicles
