#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
}

namespace character {
class CharacterMotor;
}

namespace hud {

// A short dark fade of the screen when our player respawns: the veil darkens to FADE_ALPHA over
// FADE_IN seconds and, HOLD seconds after it began, clears over FADE_OUT seconds and hides.
class RespawnFadePanel : public engine::Component {
 public:
  static constexpr float FADE_ALPHA = 0.75f;
  static constexpr float FADE_IN = 0.6f;
  static constexpr float HOLD = 0.9f;
  static constexpr float FADE_OUT = 0.3f;

  // The veil, shown while the fade plays.
  engine::Image* fadeImg = nullptr;

  void LateUpdate() override;

  void Show();

 private:
  engine::Ref<character::CharacterMotor> ourPlayer_;
  core::Subscription respawned_;
};

}  // namespace hud
