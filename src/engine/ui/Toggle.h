#pragma once

#include <memory>

#include "core/Event.h"
#include "engine/ui/UiComponent.h"

namespace engine {

// An on/off switch; a click flips it.
class Toggle : public UiComponent {
 public:
  core::Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the state changes, unless told not to.
  void SetIsOn(bool on, bool notify = true) {
    if (on == isOn_) return;
    isOn_ = on;
    if (notify) onValueChanged.Invoke(on);
  }

  std::unique_ptr<UiComponent> Clone() const override {
    auto copy = std::make_unique<Toggle>();
    copy->isOn_ = isOn_;
    return copy;
  }

 private:
  bool isOn_ = false;
};

}  // namespace engine
