#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {

// Base of the widget parts (Widget, Panel, Text, Image, Button, Toggle, Slider, ScrollList,
// InputField). Every part sits beside a Widget, which gives it its rectangle: a part added to an
// object without one adds a default Widget when it wakes.
class UiComponent : public Component {
 public:
  void Awake() override;

  // A fresh part with the same settings and no listeners, for copying a row template.
  virtual std::unique_ptr<UiComponent> Clone() const = 0;
};

}  // namespace engine
