#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/ui/UiComponent.h"

namespace engine {

// A plain filled rectangle: backgrounds, windows, markers.
class Panel : public UiComponent {
 public:
  Color color = Color::White();

  std::unique_ptr<UiComponent> Clone() const override {
    auto copy = std::make_unique<Panel>();
    copy->color = color;
    return copy;
  }
};

}  // namespace engine
