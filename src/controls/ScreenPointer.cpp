#include "controls/ScreenPointer.h"

#include "engine/input/Input.h"

namespace controls {

std::optional<ScreenPointer> ScreenPointer::PressedIn(const engine::Input& input, const engine::Rect& area) {
  std::optional<ScreenPointer> pressed;
  for (const engine::Touch& touch : input.touches()) {
    if (touch.phase == engine::TouchPhase::Began && area.Contains(touch.position)) {
      pressed = ScreenPointer{touch.fingerId};
    }
  }
  if (!pressed && input.GetMouseButtonDown(0) && area.Contains(input.mousePosition()))
    pressed = ScreenPointer{};
  return pressed;
}

bool ScreenPointer::Held(const engine::Input& input) const {
  if (id == MOUSE) return input.GetMouseButton(0);
  const engine::Touch* touch = input.FindTouch(id);
  return touch && touch->phase != engine::TouchPhase::Ended;
}

engine::Vec2 ScreenPointer::Position(const engine::Input& input) const {
  if (id == MOUSE) return input.mousePosition();
  const engine::Touch* touch = input.FindTouch(id);
  return touch ? touch->position : engine::Vec2();
}

}  // namespace controls
