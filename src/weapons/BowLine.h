#pragma once

#include "engine/Component.h"

namespace engine {
class Transform;
}

namespace weapons {

// One segment of a bow's string: after every frame's updates it turns its object to look at
// lookPoint (the hand drawing the string).
class BowLine : public engine::Component {
 public:
  engine::Transform* lookPoint = nullptr;

  void LateUpdate() override;
};

}  // namespace weapons
