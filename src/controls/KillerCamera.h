#pragma once

#include "controls/BaseCamera.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace controls {

// The view after our player's death: the camera pulls back from where the eyes were (2.9 units back and
// 0.65 up, in 0.4 s, turning to look at where it was), waits 0.4 s, then shows the target from its left
// side. With our own player as the target (no killer known) it stays pulled back.
class KillerCamera : public BaseCamera {
 public:
  static constexpr float PULL_BACK = 2.9f;
  static constexpr float PULL_UP = 0.65f;
  static constexpr double PULL_SECONDS = 0.4;

  // The object watched.
  engine::Ref<engine::GameObject> target;
  // The pull-back runs or stays.
  bool lookingFX = false;

  void LateUpdate() override;

  void SetTarget(engine::Transform* watched) override;
  void Disable() override;

 private:
  engine::Routine PullBack();
};

}  // namespace controls
