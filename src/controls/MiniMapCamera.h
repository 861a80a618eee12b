#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace controls {

// The minimap: after the frame's moves it puts its object `height` above its target (our player while
// none is set), looking straight down with the map's +z up. Its object carries the camera that draws
// into a corner of the screen.
class MiniMapCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float height = 15;

  void LateUpdate() override;
};

}  // namespace controls
