#pragma once

#include "engine/math/Vec2.h"
#include "vehicles/CarCamParams.h"
#include "vehicles/Vehicle.h"

namespace vehicles {

// A plane, flown on the pilot's client. The engine buttons open and close the throttle (liftForce -1
// opens it, 1 closes it, 0 holds it); the plane speeds up towards throttle x maxSpeed along its nose.
// Under TAKE_OFF_SPEED it rolls on its wheels and gravity holds it down; faster, the stick flies it:
// y pitches the nose (forward is down), x turns and banks it. On every client its speed never goes
// above maxSpeed. Left empty, the throttle closes and its physics sleeps 4 s later (3 s after its
// start, 5 s after every wake-up). The car camera follows it.
//
// State stream: the pose (six shorts, as the car's first six values).
class PlaneController : public Vehicle {
 public:
  static constexpr float TAKE_OFF_SPEED = 14;
  static constexpr float PITCH_RATE = 50;  // degrees a second at full stick
  static constexpr float TURN_RATE = 40;
  static constexpr float BANK = 30;             // degrees of roll at full stick
  static constexpr float THROTTLE_RATE = 0.5f;  // of full throttle a second
  static constexpr float ACCELERATION = 6;      // units a second, a second

  // The stick: x turns, y pitches; each -1..1.
  engine::Vec2 delta;
  // The engine buttons: -1 opens the throttle, 1 closes it.
  float liftForce = 0;
  float maxSpeed = 45;
  // 0..1.
  float throttle = 0;
  CarCamParams camFollowSettings;

  PlaneController() { vehicleType = core::VehicleType::Plane; }

  void Awake() override;
  void FixedUpdate() override;

  void SetDelta(const engine::Vec2& stick) { delta = stick; }
  void SetAccel(float force) { liftForce = force; }
  void LimitSpeed();
  // Forward speed, units a second.
  float Speed() const;
  float Throttle() const override { return throttle; }

 protected:
  float LeaveSleepDelay() const override { return 4; }
  void OnSeatTaken() override;
  void OnSeatFreed() override;
  // The wreck falls.
  void AddCrashPhysics() override;

 private:
  void Fly(float dt);
  float pitch_ = 0;
};

}  // namespace vehicles
