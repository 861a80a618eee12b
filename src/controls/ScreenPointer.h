#pragma once

#include <optional>

#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {
class Input;
class Ui;
class Widget;
}  // namespace engine

namespace controls {

// A finger on the screen, or the mouse standing in for one (its left button held).
struct ScreenPointer {
  static constexpr int MOUSE = -1;

  int id = MOUSE;

  // The pointer that went down this frame inside the area: the last finger that began there, else the
  // mouse when its button went down there.
  static std::optional<ScreenPointer> PressedIn(const engine::Input& input, const engine::Rect& area);
  // The same on a widget's rectangle on the screen.
  static std::optional<ScreenPointer> PressedOn(const engine::Input& input, const engine::Ui& ui,
                                                const engine::Widget& widget);

  // Still on the screen: the finger has not lifted, the mouse button is held.
  bool Held(const engine::Input& input) const;
  engine::Vec2 Position(const engine::Input& input) const;
};

}  // namespace controls
