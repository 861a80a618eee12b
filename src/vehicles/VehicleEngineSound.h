#pragma once

#include "engine/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class AudioSource;
}

namespace vehicles {

class Vehicle;

// The engine's (or the rotor's) loop of the vehicle on the same object, heard on every client while
// somebody rides the vehicle and it is intact. Its pitch and volume rise with the vehicle's speed,
// as this client sees it move, and with its rider's throttle, known on the rider's client. The pitch
// of a playing voice is fixed when it starts, so the loop starts again from the new pitch whenever
// the wanted one has moved by PITCH_STEP.
class VehicleEngineSound : public engine::Component {
 public:
  static constexpr float PITCH_STEP = 0.05f;
  // How quickly the speed heard follows the speed seen (of the way, a second).
  static constexpr float SPEED_FOLLOW = 4;

  // The loop; the object's own source when not set.
  engine::AudioSource* source = nullptr;
  float idlePitch = 0.8f;
  float topPitch = 1.8f;
  float idleVolume = 0.4f;
  float topVolume = 1.0f;
  // Units a second at which the pitch reaches topPitch.
  float topSpeed = 20;

  void Awake() override;
  void Update() override;

  // 0 at rest, 1 at topSpeed and beyond.
  float SpeedShare() const;

 private:
  Vehicle* vehicle_ = nullptr;
  engine::Vec3 lastPosition_;
  float speed_ = 0;
};

}  // namespace vehicles
