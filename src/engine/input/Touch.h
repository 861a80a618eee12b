#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// Where a finger is in its life, as seen by one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen. Positions are in screen pixels, origin at the bottom-left corner, y up.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
