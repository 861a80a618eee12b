/*
 * Collects stick and throttle input from buttons or from keys and mouse and writes it to the
 * ridden plane every frame. Start binds the buttons; Update notices a change of plane, refreshes
 * the panel, reads the desktop input and calls Write.
 */
#include "vehicles/PlaneInputController.h"

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "match/GameController.h"
#include "vehicles/OurRiddenVehicle.h"
#include "vehicles/PlaneController.h"

namespace vehicles {

void PlaneInputController::Start() {
  panel_.buttons.Hold(
      engineUpBtn, [this] { OnEngineUpBtnDown(); }, [this] { OnEngineUpBtnUp(); });
  panel_.buttons.Hold(
      engineDownBtn, [this] { OnEngineDownBtnDown(); }, [this] { OnEngineDownBtnUp(); });
  panel_.buttons.Hold(
      noseUpBtn, [this] { joystickDelta.y = -1; }, [this] { joystickDelta.y = 0; });
  panel_.buttons.Hold(
      noseDownBtn, [this] { joystickDelta.y = 1; }, [this] { joystickDelta.y = 0; });
  panel_.buttons.Hold(
      leftBtn, [this] { joystickDelta.x = -1; }, [this] { joystickDelta.x = 0; });
  panel_.buttons.Hold(
      rightBtn, [this] { joystickDelta.x = 1; }, [this] { joystickDelta.x = 0; });
  panel_.Bind(world(), leaveBtn, shootBtn, panel);
}

void PlaneInputController::Update() {
  auto* plane = OurRiddenVehicle<PlaneController>(world());
  if (plane != myHeli.Get()) {
    joystickDelta = engine::Vec2(0, 0);
    liftForce = 0;
    // myHeli still names the previous plane here, so that one receives the zeros; only then is the
    // new plane stored.
    Write();
    myHeli = plane;
  }
  panel_.Update(world(), plane, panel);
  if (!plane) return;
  if (!match::GameController::isMobile(world())) {
    const engine::Input& input = world().Get<engine::Input>();
    // W gives +1, which becomes -1 and opens the throttle.
    liftForce = -input.GetAxis("Vertical");
    // Moving the mouse by -10 in a frame gives 10 / 20 = 0.5, half stick with the nose going down;
    // beyond 20 it is clamped.
    joystickDelta = engine::Vec2(input.GetAxis("Horizontal"),
                                 engine::Mathf::Clamp(-input.GetAxis("Mouse Y") / MOUSE_FULL_STICK, -1, 1));
  }
  Write();
}

void PlaneInputController::Write() {
  PlaneController* plane = myHeli.Get();
  if (!plane) return;
  plane->SetDelta(joystickDelta);
  plane->SetAccel(liftForce);
}

}  // namespace vehicles
