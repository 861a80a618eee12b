/*
 * Turns a held pointer into a movement vector for the listener. The area's pointer-down event
 * claims a finger in OnTouchDown; from then on Update polls that finger, moves the knob and passes
 * the direction to Send, which stores it and forwards it. Release runs through OnTouchUp into
 * StopActions, whether the widget's event or the polling notices it first. isActive and finger_
 * are set and cleared together here, so finger_ can be dereferenced wherever isActive is true.
 */
#include "controls/JoystickController.h"

#include "controls/IJoystickListener.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"

namespace controls {

using engine::Vec2;

void JoystickController::Awake() {
  if (!joystickSensestiveArea) joystickSensestiveArea = GetComponent<engine::Widget>();
  if (joystickSensestiveArea) {
    down_ = joystickSensestiveArea->onPointerDown.Subscribe([this] { OnTouchDown(); });
    up_ = joystickSensestiveArea->onPointerUp.Subscribe([this] { OnTouchUp(); });
  }
  if (joystickRect) joystickRect->gameObject().SetActive(false);
}

void JoystickController::Update() {
  const engine::Input& input = world().Get<engine::Input>();
  if (!isActive) {
    Send(Vec2(0, 0));
    return;
  }
  // Polling lets go even when no up event reaches the area, for example after the finger slid off
  // it.
  if (!finger_->Held(input)) {
    OnTouchUp();
    return;
  }
  touchCurrentPos = finger_->Position(input);
  const Vec2 d = touchCurrentPos - touchStartPos;
  if (joystickPoint) joystickPoint->anchoredPosition = d / ScaleFactor();
  // The squared length saturates quickly: a drag of (3, 4) gives 25, clamped to 1, and sends (0.6,
  // 0.8), while (0.5, 0) gives k = 0.25.
  k = engine::Mathf::Clamp(d.SqrMagnitude(), 0.0f, 1.0f);
  Send(d.Normalized() * k);
}

void JoystickController::OnTouchDown() {
  if (isActive || !joystickSensestiveArea) return;
  const engine::Ui& ui = world().Get<engine::Ui>();
  const engine::Rect area = ui.ScreenRect(*joystickSensestiveArea, ui.screenSize());
  finger_ = ScreenPointer::PressedIn(world().Get<engine::Input>(), area);
  if (!finger_) return;
  isActive = true;
  touchStartPos = touchCurrentPos = finger_->Position(world().Get<engine::Input>());
  if (joystickRect) {
    joystickRect->gameObject().SetActive(true);
    joystickRect->anchorMin = joystickRect->anchorMax = Vec2(0, 0);
    // With both anchors at the area's corner, the position is the offset from area.min in
    // reference pixels: 200 screen pixels at scale 2 become 100.
    joystickRect->anchoredPosition = (touchStartPos - area.min) / ScaleFactor();
  }
  if (joystickPoint) joystickPoint->anchoredPosition = Vec2(0, 0);
}

void JoystickController::OnTouchUp() {
  // The up of a second finger that was ignored leaves the holding one alone.
  if (isActive && finger_->Held(world().Get<engine::Input>())) return;
  StopActions();
}

void JoystickController::StopActions() {
  isActive = false;
  finger_.reset();
  k = 0;
  Send(Vec2(0, 0));
  if (joystickPoint) joystickPoint->anchoredPosition = Vec2(0, 0);
  if (joystickRect) joystickRect->gameObject().SetActive(false);
}

void JoystickController::Send(const Vec2& output) {
  delta = output;
  if (myInputListener) myInputListener->SetDelta(output);
}

float JoystickController::ScaleFactor() const {
  const engine::Ui& ui = world().Get<engine::Ui>();
  return ui.ScaleFactor(ui.screenSize());
}

}  // namespace controls
