/*
 * Gathers stick, lift and gun aim for the helicopter our player flies. Buttons or desktop input
 * fill joystickDelta and liftForce, and Write hands both to the helicopter each frame. The gun is
 * turned directly through its transform, from angles kept here between frames. myHeli is the
 * helicopter written to last, and a change of it resets the inputs and picks up the new gun's aim.
 */
#include "vehicles/HeliInputController.h"

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "match/GameController.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/OurRiddenVehicle.h"
#include "weapons/BaseWeaponScript.h"

namespace vehicles {

void HeliInputController::Awake() {
  upKey = world().Setting("keys.heliUp", upKey);
  downKey = world().Setting("keys.heliDown", downKey);
}

void HeliInputController::Start() {
  panel_.buttons.Hold(
      upBtn, [this] { OnEngineUpBtnDown(); }, [this] { OnEngineUpBtnUp(); });
  panel_.buttons.Hold(
      downBtn, [this] { OnEngineDownBtnDown(); }, [this] { OnEngineDownBtnUp(); });
  panel_.buttons.Hold(
      forwardBtn, [this] { joystickDelta.y = 1; }, [this] { joystickDelta.y = 0; });
  panel_.buttons.Hold(
      backBtn, [this] { joystickDelta.y = -1; }, [this] { joystickDelta.y = 0; });
  panel_.buttons.Hold(
      leftBtn, [this] { joystickDelta.x = -1; }, [this] { joystickDelta.x = 0; });
  panel_.buttons.Hold(
      rightBtn, [this] { joystickDelta.x = 1; }, [this] { joystickDelta.x = 0; });
  panel_.Bind(world(), leaveBtn, shootBtn, panel);
}

void HeliInputController::Update() {
  auto* heli = OurRiddenVehicle<HelicopterController>(world());
  if (heli != myHeli.Get()) {
    joystickDelta = engine::Vec2(0, 0);
    liftForce = 0;
    // Written while myHeli is still the old helicopter, so it does not fly on with the last stick
    // and lift.
    Write();
    myHeli = heli;
    if (heli && heli->gunController) {
      const engine::Vec3 aim = heli->gunController->transform().localEulerAngles();
      // Euler angles may come back as 0 to 360, while the limits in AimGun are signed: DeltaAngle
      // turns 350 into -10, which would otherwise be clamped to the lowest aim.
      gunPitch_ = engine::Mathf::DeltaAngle(0, aim.x);
      gunYaw_ = engine::Mathf::DeltaAngle(0, aim.y);
    }
  }
  panel_.Update(world(), heli, panel);
  if (!heli) return;
  if (!match::GameController::isMobile(world())) {
    const engine::Input& input = world().Get<engine::Input>();
    joystickDelta = engine::Vec2(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
    // The climb key wins when both are held.
    liftForce = input.GetKey(upKey) ? 1.0f : input.GetKey(downKey) ? -1.0f : 0.0f;
    AimGun(*heli, input.mouseDelta());
  }
  Write();
}

void HeliInputController::Write() {
  HelicopterController* heli = myHeli.Get();
  if (!heli) return;
  heli->SetDelta(joystickDelta);
  heli->SetLiftForce(liftForce);
}

void HeliInputController::AimGun(HelicopterController& heli, const engine::Vec2& mouse) {
  if (!heli.gunController || (mouse.x == 0 && mouse.y == 0)) return;
  // A mouse move of 100 pixels turns the gun by 15 degrees; from a yaw of 50 that would be 65, so
  // it stops at 60.
  gunYaw_ = engine::Mathf::Clamp(gunYaw_ + mouse.x * GUN_TURN, -GUN_YAW, GUN_YAW);
  // Screen y is up: the mouse moved up raises the gun.
  gunPitch_ = engine::Mathf::Clamp(gunPitch_ - mouse.y * GUN_TURN, GUN_PITCH_UP, GUN_PITCH_DOWN);
  heli.gunController->transform().SetLocalEulerAngles(engine::Vec3(gunPitch_, gunYaw_, 0));
}

}  // namespace vehicles
