#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec2.h"
#include "vehicles/RidePanel.h"

namespace engine {
class GameObject;
class Widget;
}  // namespace engine

namespace vehicles {

class HelicopterController;

// The flight controls of the helicopter our player flies: the stick (SetDelta) and the engine up and
// down buttons; on the desktop the "Horizontal" and "Vertical" axes (A D turn, W S fly forward and
// back) and the world settings "keys.heliUp" (Space) and "keys.heliDown" (Left Ctrl) to climb and
// sink. Releasing both stops a climb at once. On the desktop the mouse also aims the mounted gun
// (GUN_TURN degrees a pixel, within GUN_YAW either side and GUN_PITCH_UP..GUN_PITCH_DOWN), which
// the fire key fires. On touch devices its panel (turn, forward, back, up, down, fire and leave
// buttons) shows while our player flies.
class HeliInputController : public engine::Component {
 public:
  static constexpr float GUN_TURN = 0.15f;
  static constexpr float GUN_YAW = 60;
  static constexpr float GUN_PITCH_UP = -10;
  static constexpr float GUN_PITCH_DOWN = 45;

  engine::Ref<HelicopterController> myHeli;
  engine::Vec2 joystickDelta;
  float liftForce = 0;
  std::string upKey = "Space";
  std::string downKey = "Left Ctrl";
  engine::GameObject* panel = nullptr;
  engine::Widget* upBtn = nullptr;
  engine::Widget* downBtn = nullptr;
  engine::Widget* forwardBtn = nullptr;
  engine::Widget* backBtn = nullptr;
  engine::Widget* leftBtn = nullptr;
  engine::Widget* rightBtn = nullptr;
  engine::Widget* leaveBtn = nullptr;
  engine::Widget* shootBtn = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetDelta(const engine::Vec2& delta) { joystickDelta = delta; }
  void OnEngineUpBtnDown() { liftForce = 1; }
  void OnEngineUpBtnUp() { liftForce = 0; }
  void OnEngineDownBtnDown() { liftForce = -1; }
  void OnEngineDownBtnUp() { liftForce = 0; }

 private:
  void Write();
  void AimGun(HelicopterController& heli, const engine::Vec2& mouse);

  RidePanel panel_;
  // The gun's aim relative to the helicopter, in degrees; taken from the gun as our player boards.
  float gunYaw_ = 0;
  float gunPitch_ = 0;
};

}  // namespace vehicles
