#pragma once

#include "engine/Component.h"

namespace sandbox {

// The desktop's sandbox keys for the hands of the character it sits on (the local player's; its
// placement manager adds it), in Sandbox matches only: the left button
// picks up the object aimed at or drops the one held, Q and E turn it, the wheel pushes it out or pulls
// it in, T throws it (held longer for a stronger throw, full after CHARGE_SECONDS) and Delete removes it.
class InventoryInputController : public engine::Component {
 public:
  static constexpr float TURN_PIXELS_PER_SECOND = 200;
  static constexpr float CHARGE_SECONDS = 1;

  void Update() override;

 private:
  double throwPressedAt_ = -1;
};

}  // namespace sandbox
