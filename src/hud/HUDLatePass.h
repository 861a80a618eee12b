#pragma once

#include "engine/World.h"
#include "engine/WorldSystem.h"
#include "hud/HUDManager.h"

namespace hud {

// The HUD's plates and numbers follow what they float over once everything of the frame has
// moved: after every component's LateUpdate, where the cameras and the smoothed copies of the
// characters take their places.
class HUDLatePass : public engine::WorldSystem {
 public:
  explicit HUDLatePass(engine::World& world) : world_(world) {}

  void AfterLateUpdate() override {
    HUDManager* manager = HUDManager::instance(world_);
    if (manager && manager->isActiveAndEnabled()) manager->PlaceAfterFrame();
  }

 private:
  engine::World& world_;
};

}  // namespace hud
