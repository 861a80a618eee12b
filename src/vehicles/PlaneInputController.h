#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec2.h"
#include "vehicles/RidePanel.h"

namespace engine {
class GameObject;
class Widget;
}  // namespace engine

namespace vehicles {

class PlaneController;

// The flight controls of the plane our player flies: the stick and the engine up and down buttons
// (up opens the throttle: liftForce -1); on the desktop W and S ("Vertical") work the throttle, A and D
// ("Horizontal") turn and the mouse's up and down motion pitches the nose. On touch devices its panel
// (turn, nose, engine and leave buttons) shows while our player flies.
class PlaneInputController : public engine::Component {
 public:
  // Mouse pixels a frame for a full stick.
  static constexpr float MOUSE_FULL_STICK = 20;

  engine::Ref<PlaneController> myHeli;
  engine::Vec2 joystickDelta;
  float liftForce = 0;
  engine::GameObject* panel = nullptr;
  engine::Widget* engineUpBtn = nullptr;
  engine::Widget* engineDownBtn = nullptr;
  engine::Widget* noseUpBtn = nullptr;
  engine::Widget* noseDownBtn = nullptr;
  engine::Widget* leftBtn = nullptr;
  engine::Widget* rightBtn = nullptr;
  engine::Widget* leaveBtn = nullptr;
  engine::Widget* shootBtn = nullptr;

  void Start() override;
  void Update() override;

  void SetDelta(const engine::Vec2& delta) { joystickDelta = delta; }
  void OnEngineUpBtnDown() { liftForce = -1; }
  void OnEngineUpBtnUp() { liftForce = 0; }
  void OnEngineDownBtnDown() { liftForce = 1; }
  void OnEngineDownBtnUp() { liftForce = 0; }

 private:
  void Write();

  RidePanel panel_;
};

}  // namespace vehicles
