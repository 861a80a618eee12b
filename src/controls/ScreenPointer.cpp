/*
 * Lets callers treat a finger and the left mouse button alike, by keeping just an id and asking
 * the input for its state each time. The Pressed functions find a new pointer; Held and Position
 * then follow it by that id.
 */
#include "controls/ScreenPointer.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace controls {

std::optional<ScreenPointer> ScreenPointer::PressedIn(const engine::Input& input, const engine::Rect& area) {
  std::optional<ScreenPointer> pressed;
  for (const engine::Touch& touch : input.touches()) {
    if (touch.phase == engine::TouchPhase::Began && area.Contains(touch.position)) {
      pressed = ScreenPointer{touch.fingerId};
    }
  }
  // The mouse counts only when no finger began in the area this frame.
  if (!pressed && input.GetMouseButtonDown(0) && area.Contains(input.mousePosition()))
    pressed = ScreenPointer{};
  return pressed;
}

std::optional<ScreenPointer> ScreenPointer::PressedOn(const engine::Input& input, const engine::Ui& ui,
                                                      const engine::Widget& widget) {
  return PressedIn(input, ui.ScreenRect(widget, ui.screenSize()));
}

bool ScreenPointer::Held(const engine::Input& input) const {
  if (id == MOUSE) return input.GetMouseButton(0);
  const engine::Touch* touch = input.FindTouch(id);
  return touch && touch->phase != engine::TouchPhase::Ended;
}

engine::Vec2 ScreenPointer::Position(const engine::Input& input) const {
  if (id == MOUSE) return input.mousePosition();
  const engine::Touch* touch = input.FindTouch(id);
  // A finger that is gone yields a default vector, not its last place, so check Held first.
  return touch ? touch->position : engine::Vec2();
}

}  // namespace controls
