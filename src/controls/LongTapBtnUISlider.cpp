/*
 * Passes a charge value to the slider on its own object, or ignores it without one.
 */
#include "controls/LongTapBtnUISlider.h"

#include "engine/GameObject.h"
#include "engine/ui/Slider.h"

namespace controls {

void LongTapBtnUISlider::Awake() {
  slider_ = GetComponent<engine::Slider>();
}

void LongTapBtnUISlider::SetValue(float val) {
  if (slider_) slider_->SetNormalizedValue(val, false);
}

}  // namespace controls
