#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/UiComponent.h"

namespace engine {

enum class FillMethod { Horizontal, Radial };

// A sprite drawn in the widget's rectangle, tinted by colour. The fill amount shows only that
// fraction of it: from the left (bars, progress lines) or clockwise from the top (charge rings).
class Image : public UiComponent {
 public:
  std::string sprite;
  Color color = Color::White();
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount) { fillAmount_ = amount >= 1.0f ? 1.0f : amount > 0.0f ? amount : 0.0f; }

  std::unique_ptr<UiComponent> Clone() const override {
    auto copy = std::make_unique<Image>();
    copy->sprite = sprite;
    copy->color = color;
    copy->fillMethod = fillMethod;
    copy->fillAmount_ = fillAmount_;
    return copy;
  }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
