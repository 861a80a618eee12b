#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec2.h"

namespace vehicles {

class HelicopterController;

// The flight controls of the helicopter our player flies: the stick (SetDelta) and the engine up and
// down buttons; on the desktop the "Horizontal" and "Vertical" axes (A D turn, W S fly forward and
// back) and the world settings "keys.heliUp" (Space) and "keys.heliDown" (Left Ctrl) to climb and
// sink. Releasing both stops a climb at once.
class HeliInputController : public engine::Component {
 public:
  engine::Ref<HelicopterController> myHeli;
  engine::Vec2 joystickDelta;
  float liftForce = 0;
  std::string upKey = "Space";
  std::string downKey = "Left Ctrl";

  void Awake() override;
  void Update() override;

  void SetDelta(const engine::Vec2& delta) { joystickDelta = delta; }
  void OnEngineUpBtnDown() { liftForce = 1; }
  void OnEngineUpBtnUp() { liftForce = 0; }
  void OnEngineDownBtnDown() { liftForce = -1; }
  void OnEngineDownBtnUp() { liftForce = 0; }

 private:
  void Write();
};

}  // namespace vehicles
