#pragma once

#include "weapons/Missile.h"

namespace engine {
class Rigidbody;
struct Collision;
}  // namespace engine

namespace weapons {

// A launched grenade: a missile that physics moves. At the end of its spawn frame it is tipped up by
// 6.15 degrees, launched along its forward direction at `speed` and set spinning; any solid collision
// explodes it as a missile. Its life still counts down as a missile's does.
class GrenadeBullet : public Missile {
 public:
  static constexpr float LAUNCH_PITCH = -6.15f;  // degrees about its own right axis
  static constexpr float LAUNCH_SPIN = 9.5f;     // torque impulse about its own x axis

  void Awake() override;
  void UpdatePosition() override {}
  void OnTriggerEnter(engine::Collider&) override {}
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  // Launched at every spawn, not only an instance's first: a reused grenade flies like a new one.
  void OnFirstFrame() override;

 private:
  engine::Rigidbody* body_ = nullptr;
};

}  // namespace weapons
