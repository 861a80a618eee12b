#pragma once

#include "engine/math/Vec2.h"
#include "vehicles/Vehicle.h"

namespace vehicles {

// A helicopter with an arcade flight, computed at every physics step by the client whose copy has its
// body switched on (the pilot's): the stick's x turns it about the vertical (rotationSpeed degrees a
// second at full stick), its y flies it forward or back (horizSpeed), the lift input climbs or sinks
// it (vertSpeed) and nothing else moves it up or down, so it hovers without input; it always stays
// level. Left empty, its physics sleeps 7 s later; it sleeps 3 s after its start and 5 s after every
// wake-up.
//
// State stream: the pose (six shorts, as the car's first six values), then, with a mounted gun, the
// gun's aim relative to the helicopter: yaw and pitch as two bytes in half degrees over the gun's reach
// (HeliInputController's GUN_YAW either side, GUN_PITCH_UP..GUN_PITCH_DOWN). The other clients' copies
// turn their gun towards the streamed aim, GUN_FOLLOW_RATE of the way a second (exponentially).
class HelicopterController : public Vehicle {
 public:
  static constexpr float GUN_FOLLOW_RATE = 12;

  float horizSpeed = 5;
  float vertSpeed = 5;
  float rotationSpeed = 100;
  // The body model, levelled when the helicopter is put to sleep.
  engine::GameObject* heliBody = nullptr;
  // The helicopter camera's mount.
  engine::Transform* camPivot = nullptr;
  // The stick: x turns, y flies forward or back; each -1..1.
  engine::Vec2 delta;
  // 1 climbs, 0 holds, -1 sinks.
  float liftForce = 0;

  HelicopterController() { vehicleType = core::VehicleType::Heli; }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  void SetDelta(const engine::Vec2& stick) { delta = stick; }
  void SetLiftForce(float force) { liftForce = force; }
  float Throttle() const override;
  engine::Transform* CamTarget() const { return camPivot; }

  void EnablePhysics(bool enable) override;

 protected:
  float LeaveSleepDelay() const override { return 7; }
  void OnSeatTaken() override;
  void OnSeatFreed() override;
  // The wreck falls.
  void AddCrashPhysics() override;

 private:
  void WriteState(core::StreamWriter& out) const;
  void ReadState(core::StreamReader& in);
  // Copies: turns the gun towards the streamed aim.
  void FollowGunAim();

  // The streamed aim (pitch, yaw in degrees), and whether one has come since this client last aimed.
  engine::Vec2 streamedGunAim_;
  bool followsGunAim_ = false;
};

}  // namespace vehicles
