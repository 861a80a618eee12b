#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec2.h"
#include "vehicles/GunTrigger.h"
#include "vehicles/HoldButtons.h"

namespace engine {
class GameObject;
class Widget;
}  // namespace engine

namespace vehicles {

class HelicopterController;

// The flight controls of the helicopter our player flies: the stick (SetDelta) and the engine up and
// down buttons; on the desktop the "Horizontal" and "Vertical" axes (A D turn, W S fly forward and
// back) and the world settings "keys.heliUp" (Space) and "keys.heliDown" (Left Ctrl) to climb and
// sink. Releasing both stops a climb at once. On touch devices its panel (turn, forward, back, up,
// down and leave buttons) shows while our player flies.
class HeliInputController : public engine::Component {
 public:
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

  HoldButtons buttons_;
  GunTrigger gun_;
};

}  // namespace vehicles
