#pragma once

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace hud {

// The frame-rate and round-trip overlay of development builds. On its first frame it shows itself
// exactly when the profile says the build is a development one ("game.developmentBuild"), and keeps
// the state it was placed with when there is no profile. Every FpsUpdateInterval seconds it shows the
// average frame rate of that window, "F: 60", and every frame the relay's round trip in milliseconds,
// "P: 35".
class FPSLogger : public engine::Component {
 public:
  static constexpr float FRAME_RATE_ROUNDING = 1e-3f;

  float FpsUpdateInterval = 0.5f;
  float accum = 0;
  int frames = 0;
  float timeLeft = 0;
  int currnetFPS = 0;
  int minFPS = 1000;
  int maxFPS = 0;
  engine::Text* fpsLabel = nullptr;
  engine::Text* pingLabel = nullptr;

  void Start() override;
  void Update() override;
};

}  // namespace hud
