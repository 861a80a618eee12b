#pragma once

#include "engine/Component.h"

namespace engine {
class Image;
}

namespace hud {

// Our health bar: the line is filled by the share of our player's hit points, every frame once
// our player exists.
class HipPointsWidget : public engine::Component {
 public:
  engine::Image* line = nullptr;

  void LateUpdate() override;

  // value: our hit points.
  void UpdateHP(float value, int maxHp);
};

}  // namespace hud
