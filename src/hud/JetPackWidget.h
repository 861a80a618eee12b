#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace hud {

// The jetpack fuel bar: shown while our player's tank holds more than VISIBLE_FUEL of its size,
// its line filled by the share left.
class JetPackWidget : public engine::Component {
 public:
  static constexpr float VISIBLE_FUEL = 0.01f;

  // The bar, shown and hidden as a whole.
  engine::GameObject* bar = nullptr;
  engine::Image* progressLine = nullptr;

  void LateUpdate() override;

  // scaleK: the share of fuel left.
  void UpdateUI(float scaleK);
};

}  // namespace hud
