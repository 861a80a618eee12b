/*
 * Holds a raw value and fits it to the current range on reading as well as on setting.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Constrain(float value) const {
  // The bounds may be given in reverse, and std::clamp needs them in order.
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  value = std::clamp(value, low, high);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value, bool notify) {
  if (std::isnan(value)) return;
  // Compares with what readers saw, which may differ from the stored value after a range change.
  const float before = this->value();
  value_ = Constrain(value);
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  return maxValue == minValue ? 0.0f : (value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float fraction, bool notify) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f), notify);
}

std::unique_ptr<UiComponent> Slider::Clone() const {
  auto copy = std::make_unique<Slider>();
  copy->minValue = minValue;
  copy->maxValue = maxValue;
  copy->wholeNumbers = wholeNumbers;
  copy->value_ = value_;
  return copy;
}

}  // namespace engine
