#pragma once

#include "engine/Component.h"

namespace engine {
class Transform;
}

namespace vehicles {

// Rides the main camera on the helicopter's camera mount while our player flies it.
class HeliCamera : public engine::Component {
 public:
  engine::Transform* Target = nullptr;

  void Awake() override;

  void Enable() { SetEnabled(true); }
  // Takes the main camera off the mount.
  void Disable();
  // Mounts the main camera there, with no offset.
  void SeTarget(engine::Transform* target);
};

}  // namespace vehicles
