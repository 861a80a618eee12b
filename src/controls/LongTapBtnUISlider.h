#pragma once

#include "controls/ILongBtnTapUIUpdater.h"
#include "engine/Component.h"

namespace engine {
class Slider;
}

namespace controls {

// A long tap's charge shown on the slider of its own object.
class LongTapBtnUISlider : public engine::Component, public ILongBtnTapUIUpdater {
 public:
  void Awake() override;
  void SetValue(float val) override;

 private:
  engine::Slider* slider_ = nullptr;
};

}  // namespace controls
