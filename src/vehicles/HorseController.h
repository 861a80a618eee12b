#pragma once

#include "vehicles/CarCamParams.h"
#include "vehicles/Vehicle.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace vehicles {

// A rideable horse: no rigid body, it walks with a character capsule. On the rider's client it
// turns by maxRotationSpeed x steer degrees a frame (the other way while backing up) and goes
// forward x accel x maxSpeed, falling as a character does; the others follow its pose stream. On
// every client its animator's "moveK" is 1 while it moves more than about 0.02 units a frame. It never
// burns: at 0 hit points it plays "Die" and is removed 1.7 s later.
//
// State stream: the pose (six shorts, as the car's first six values).
class HorseController : public Vehicle {
 public:
  static constexpr float GRAVITY = 20;
  // Squared distance a frame x 70 below this stands still.
  static constexpr float STANDING_SPEED = 0.03f;
  static constexpr float SPEED_FACTOR = 70;

  engine::CharacterController* characterController = nullptr;
  engine::Animator* animator = nullptr;
  // Forward input and turn input, each -1..1.
  float accel = 0;
  float steer = 0;
  CarCamParams camFollowSettings;
  float maxSpeed = 11;
  // Degrees a frame at full steering.
  float maxRotationSpeed = 2.1f;
  float currentSpeed = 0;
  engine::Vec3 prevPos;

  HorseController() { vehicleType = core::VehicleType::Horse; }

  void Awake() override;
  void Start() override;
  void Update() override;

  virtual void Move();
  void UpdateSpeed();
  void SetAccel(float value) { accel = value; }
  void SetSteer(float value) { steer = value; }

 protected:
  void OnSeatFreed() override;
  void ShowWreck() override;
  float WreckDelay() const override { return 1.7f; }
  bool Burns() const override { return false; }

 private:
  float fallSpeed_ = 0;
};

}  // namespace vehicles
