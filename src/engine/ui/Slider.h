#pragma once

#include <memory>

#include "core/Event.h"
#include "engine/ui/UiComponent.h"

namespace engine {

// A horizontal slider between minValue (left) and maxValue (right).
class Slider : public UiComponent {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  core::Event<float> onValueChanged;

  // Always inside the range and whole when asked, also after the range changes.
  float value() const { return Constrain(value_); }
  // Clamped to the range, then rounded when whole numbers are asked; raises onValueChanged when
  // the value changes, unless told not to. Not-a-number is ignored.
  void SetValue(float value, bool notify = true);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction, bool notify = true);

  std::unique_ptr<UiComponent> Clone() const override;

 private:
  float Constrain(float value) const;

  float value_ = 0.0f;
};

}  // namespace engine
