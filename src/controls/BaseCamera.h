#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace controls {

// One way of placing the world's main camera (first person, third person, the killer view); the
// CameraSwitcher keeps one of them enabled. Each works in LateUpdate, after the characters moved.
class BaseCamera : public engine::Component {
 public:
  // Aim rays and the crosshair reach this far.
  static constexpr float AIM_DISTANCE = 300;

  virtual void Enable() { SetEnabled(true); }
  virtual void Disable() { SetEnabled(false); }
  virtual void SetTarget(engine::Transform*) {}
  // Sniper zoom on or off (a toggle).
  virtual void EnterSniperMode() {}

 protected:
  engine::Camera* cam() const;
  // The match controller's local character, or null.
  character::CharacterMotor* OurPlayer() const;
  // The first collider along the ray that is not one of our player's own (its capsule, its body parts)
  // and not a trigger other than a body part.
  std::optional<engine::RaycastHit> CastPastOurPlayer(const engine::Vec3& origin,
                                                      const engine::Vec3& direction, float distance) const;
};

}  // namespace controls
