#include "vehicles/PlaneInputController.h"

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "match/GameController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/OurRiddenVehicle.h"
#include "vehicles/PlaneController.h"

namespace vehicles {

void PlaneInputController::Start() {
  buttons_.Hold(
      engineUpBtn, [this] { OnEngineUpBtnDown(); }, [this] { OnEngineUpBtnUp(); });
  buttons_.Hold(
      engineDownBtn, [this] { OnEngineDownBtnDown(); }, [this] { OnEngineDownBtnUp(); });
  buttons_.Hold(
      noseUpBtn, [this] { joystickDelta.y = -1; }, [this] { joystickDelta.y = 0; });
  buttons_.Hold(
      noseDownBtn, [this] { joystickDelta.y = 1; }, [this] { joystickDelta.y = 0; });
  buttons_.Hold(
      leftBtn, [this] { joystickDelta.x = -1; }, [this] { joystickDelta.x = 0; });
  buttons_.Hold(
      rightBtn, [this] { joystickDelta.x = 1; }, [this] { joystickDelta.x = 0; });
  buttons_.Tap(leaveBtn, [this] {
    if (auto* switcher = CarOrPlayerSwitcher::instance(world())) switcher->GetOutFromCar();
  });
  gun_.Bind(world(), buttons_, shootBtn);
  buttons_.Show(panel, false);
}

void PlaneInputController::Update() {
  auto* plane = OurRiddenVehicle<PlaneController>(world());
  if (plane != myHeli.Get()) {
    joystickDelta = engine::Vec2(0, 0);
    liftForce = 0;
    Write();
    myHeli = plane;
  }
  buttons_.Show(panel, plane && match::GameController::isMobile(world()));
  gun_.Update(world(), plane);
  if (!plane) return;
  if (!match::GameController::isMobile(world())) {
    const engine::Input& input = world().Get<engine::Input>();
    liftForce = -input.GetAxis("Vertical");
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
