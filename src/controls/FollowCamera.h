#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec2.h"

namespace character {
class CharacterMotor;
}

namespace controls {

// A simple third-person camera for the local character of the world's match. Every frame, after the
// characters have moved, it puts the scene's main camera `distance` behind a pivot `height` above the
// character's feet, turned by its yaw and pitch (pulled in front of a wall between the two), and gives
// the character the point AIM_DISTANCE ahead of the camera as its aim, as the game's camera does.
//
// Turn (the mouse, while it is captured) changes the yaw and the pitch. A character that appears is
// seen from behind first. Without a local character the main camera stays where the scene put it.
class FollowCamera : public engine::Component {
 public:
  static constexpr float AIM_DISTANCE = 10;

  float distance = 4.5f;
  float height = 2.2f;
  // Degrees per pixel of mouse movement.
  float sensitivity = 0.15f;
  // Pitch limits in degrees; positive looks down.
  float minPitch = -35;
  float maxPitch = 70;
  // Radius of the ball swept from the pivot to the camera to keep it out of walls.
  float wallMargin = 0.3f;
  // Degrees: the view's yaw around y and its pitch.
  float yaw = 0;
  float pitch = 8;

  // Mouse movement in screen pixels, x right and y up: right turns right, up looks up.
  void Turn(const engine::Vec2& mouseDelta);

  void LateUpdate() override;

  // The character being followed, or null.
  character::CharacterMotor* followed() const { return followed_.Get(); }

 private:
  engine::Ref<character::CharacterMotor> followed_;
};

}  // namespace controls
