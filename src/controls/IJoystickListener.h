#pragma once

#include "engine/math/Vec2.h"

namespace controls {

// What a virtual joystick drives: its output every frame, each axis in [-1, 1].
class IJoystickListener {
 public:
  virtual ~IJoystickListener() = default;
  virtual void SetDelta(const engine::Vec2& delta) = 0;
};

}  // namespace controls
