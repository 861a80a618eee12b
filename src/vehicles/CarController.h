#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "vehicles/CarCamParams.h"
#include "vehicles/Vehicle.h"

namespace core {
class StreamReader;
class StreamWriter;
}  // namespace core

namespace engine {
class BoxCollider;
class Collider;
class WheelVehicle;
struct Collision;
}  // namespace engine

namespace vehicles {

class CarCloneAssist;

// A car on the engine's ray-cast wheels (WheelVehicle on the same object). The client that simulates
// it gives the wheels the driver's inputs at every physics step (an empty car holds its hand brake;
// a hand brake input above 0.5 locks the rear wheels)
// and streams its pose; the others are a lightweight copy: wheel physics off, the body kinematic
// and moved by SmoothMove, the wheel models turned by the CarCloneAssist. An empty car's wheel
// physics sleeps 2 s after its start and 4 s after every wake-up; a support box carries it then.
//
// Running over: on the simulating client, a car going at a squared speed of at least 4 that meets
// another client's character stops colliding with that character and, with a driver, hits it for
// 50 with the driver's view as attacker.
//
// State stream, seven shorts and a byte: position x, y, z in hundredths, Euler angles x, y, z in
// tenths of a degree, steering in hundredths, squared speed (0 while braking without throttle).
class CarController : public Vehicle {
 public:
  static constexpr float RUN_OVER_SPEED_SQR = 4;
  static constexpr float RUN_OVER_DAMAGE = 50;
  static constexpr float CRASH_IMPULSE = 8;

  CarCamParams camFollowSettings;
  std::vector<engine::Transform*> FrontWheelPivots;
  std::vector<engine::Transform*> BackWheelPivots;
  float wheelRadius = 0.4f;
  float wheelWidth = 0.3f;
  engine::WheelVehicle* vp = nullptr;
  CarCloneAssist* carCloneAssist = nullptr;

  // Driver inputs: throttle 0..1, steering -1..1, brake 0..1, hand brake 0..1.
  float accel = 0;
  float steer = 0;
  float brake = 0;
  float ebrake = 0;
  // Copies of the keyboard axes.
  float pitch = 0;
  float roll = 0;
  engine::Vec3 resPos;
  engine::Vec3 resRot;
  engine::BoxCollider* underCollider = nullptr;

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void EnablePhysics(bool enable) override;
  // Forward speed in km/h, and the squared speed in (units per second) squared.
  float CurrentSpeed() const;
  float CurrentSpeedSqr() const;
  float Throttle() const override { return accel > brake ? accel : brake; }

 protected:
  float FirstSleepDelay() const override { return 2; }
  float SleepDelay() const override { return 4; }
  void OnSeatTaken() override;
  void OnSeatFreed() override;
  void AddCrashPhysics() override;

 private:
  void MoveCar();
  void CreateUnderCollider();
  void WriteState(core::StreamWriter& out);
  void ReadState(core::StreamReader& in);
  // The wheel models follow the physics wheels.
  void PlaceWheels();
  // How far below its mount a wheel rests.
  float SuspensionRest() const;

  std::vector<engine::Transform*> pivots_;  // front ones first
  float lastSpeedSqr_ = 0;
};

}  // namespace vehicles
