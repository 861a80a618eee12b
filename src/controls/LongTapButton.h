#pragma once

#include <optional>

#include "controls/ScreenPointer.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace controls {

class ILongBtnTapUIUpdater;

// A button that charges while it is held (a charged weapon's fire, the sandbox throw): a finger (or
// the mouse) pressed on its widget starts the charge, which fills in PeriodTime seconds; letting go
// says how far it got. The charge shows on the first ILongBtnTapUIUpdater among its children.
class LongTapButton : public engine::Component {
 public:
  static constexpr float DEFAULT_PERIOD = 1.8f;

  // Game time of the press.
  double holdTime = 0;
  // Seconds of a full charge.
  float PeriodTime = DEFAULT_PERIOD;
  // The charge, 0 to 1.
  float progress = 0;
  ILongBtnTapUIUpdater* progressListener = nullptr;

  // The charge reached 1.
  core::Event<> OnLongTapComplete;
  // Let go: the charge reached, 0 to 1 (also after a full charge).
  core::Event<float> OnLongTapUpIncomplete;
  core::Event<> TouchDown;
  // Let go: the time held in charges (may exceed 1).
  core::Event<float> TouchUp;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void OnTouchDown();
  void OnTouchUp();

 private:
  engine::Routine Charge();
  void ShowProgress(float value);

  std::optional<ScreenPointer> finger_;
  engine::RoutineId charge_;
};

}  // namespace controls
