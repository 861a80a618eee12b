#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

struct VehicleState;

// One wheel of a WheelVehicle.
struct WheelSettings {
  Vec3 position;  // suspension mount, in the object's local space
  float radius = 0.4f;
  float suspensionRestLength = 0.3f;  // suspension length at rest, from the mount down to the wheel centre
  float suspensionStiffness = 20.0f;  // spring rate per unit of the car's mass
  float suspensionDamping = 2.3f;
  float friction = 10.5f;  // tyre grip
  bool steered = false;    // turns with the steering (the front wheels)
  bool driven = false;     // the engine pushes it
};

// Where a wheel is, for drawing it: spin and steering included.
struct WheelPose {
  Vec3 position;
  Quat rotation;
};

// A car on ray-cast wheels, on the Rigidbody of its object: each wheel casts a ray down from its
// mount and holds the body up with a spring. Inputs are read at every physics step.
class WheelVehicle : public Component {
 public:
  ~WheelVehicle() override;

  // Adds a wheel; returns its index.
  int AddWheel(const WheelSettings& settings);
  int wheelCount() const { return static_cast<int>(wheels_.size()); }
  const WheelSettings& wheel(int index) const { return wheels_[index]; }

  // Throttle in -1..1 (negative drives backwards), brake in 0..1, steering in -1..1 (positive turns
  // right, up to maxSteeringAngle); the hand brake locks the wheels that are not steered.
  void SetThrottle(float throttle);
  void SetBrake(float brake);
  void SetSteering(float steering);
  void SetHandBrake(bool on) { handBrake_ = on; }
  float throttle() const { return throttle_; }
  float brake() const { return brake_; }
  float steering() const { return steering_; }
  bool handBrake() const { return handBrake_; }

  // Engine force at full throttle, shared by the driven wheels (newtons).
  float maxMotorForce() const { return maxMotorForce_; }
  void SetMaxMotorForce(float force) { maxMotorForce_ = force; }
  // Braking force per wheel at full brake and with the hand brake (newtons).
  float maxBrakeForce() const { return maxBrakeForce_; }
  void SetMaxBrakeForce(float force) { maxBrakeForce_ = force; }
  float maxSteeringAngle() const { return maxSteeringAngle_; }
  void SetMaxSteeringAngle(float degrees) { maxSteeringAngle_ = degrees; }

  // Forward speed in km/h, negative when rolling backwards; 0 until the vehicle is simulated.
  float speedKmh() const;
  WheelPose GetWheelPose(int index) const;
  bool IsWheelGrounded(int index) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsState;

  std::vector<WheelSettings> wheels_;
  float throttle_ = 0;
  float brake_ = 0;
  float steering_ = 0;
  bool handBrake_ = false;
  float maxMotorForce_ = 2000.0f;
  float maxBrakeForce_ = 3000.0f;
  float maxSteeringAngle_ = 30.0f;
  VehicleState* state_ = nullptr;  // owned by Physics while the vehicle is registered
};

}  // namespace engine
