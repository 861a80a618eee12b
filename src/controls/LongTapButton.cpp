/*
 * Polls for a press on the widget and runs a charge routine while that same pointer stays down.
 * Update calls OnTouchDown and OnTouchUp as finger_ is gained and lost, and OnDisable ends a hold
 * early. Charge writes progress, which OnTouchUp reports before zeroing it.
 */
#include "controls/LongTapButton.h"

#include "controls/ILongBtnTapUIUpdater.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"

namespace controls {

void LongTapButton::Start() {
  if (!progressListener) progressListener = GetComponentInChildren<ILongBtnTapUIUpdater>(true);
  ShowProgress(0);
}

void LongTapButton::Update() {
  const engine::Input& input = world().Get<engine::Input>();
  if (finger_) {
    if (!finger_->Held(input)) {
      // Cleared before the events fire, so a handler that disables this button does not make
      // OnDisable report a second release.
      finger_.reset();
      OnTouchUp();
    }
    return;
  }
  const engine::Widget* widget = GetComponent<engine::Widget>();
  if (!widget || !widget->isActiveAndEnabled()) return;
  finger_ = ScreenPointer::PressedOn(input, world().Get<engine::Ui>(), *widget);
  if (finger_) OnTouchDown();
}

void LongTapButton::OnDisable() {
  // A button that goes away while held is let go.
  if (!finger_) return;
  finger_.reset();
  OnTouchUp();
}

void LongTapButton::OnTouchDown() {
  holdTime = world().time().time;
  TouchDown.Invoke();
  if (charge_) StopRoutine(charge_);
  charge_ = StartRoutine(Charge());
}

void LongTapButton::OnTouchUp() {
  OnLongTapUpIncomplete.Invoke(progress);
  if (charge_) StopRoutine(charge_);
  charge_ = engine::RoutineId();
  // Measured from the clock rather than progress: 2.7 s held with a period of 1.8 gives 1.5, while
  // progress stops at 1.
  TouchUp.Invoke(static_cast<float>(world().time().time - holdTime) / PeriodTime);
  progress = 0;
  ShowProgress(0);
}

engine::Routine LongTapButton::Charge() {
  float held = 0;
  while (held < PeriodTime) {
    co_await engine::NextFrame();
    held += world().time().deltaTime;
    progress = held < PeriodTime ? held / PeriodTime : 1;
    ShowProgress(progress);
  }
  OnLongTapComplete.Invoke();
}

void LongTapButton::ShowProgress(float value) {
  if (progressListener) progressListener->SetValue(value);
}

}  // namespace controls
