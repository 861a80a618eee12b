#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/ui/Ui.h"

namespace engine {

class World;

// Operates the widgets of a world by path, as a player would, for tests and bots. Every operation
// is refused (false, with a debug log line) when the widget is missing, hidden or not interactable.
class UiDriver {
 public:
  explicit UiDriver(World& world);

  // A tap on a button, toggle, input field or pointer-listening widget (see Ui::Click).
  bool Click(std::string_view path);
  // Focuses the input field, replaces its text by typing this, and ends editing.
  bool Type(std::string_view path, std::string_view text);
  bool SetToggle(std::string_view path, bool on);
  bool SetSlider(std::string_view path, float value);

  bool IsVisible(std::string_view path) const;
  // The text of a label or an input field; empty for anything else.
  std::string TextOf(std::string_view path) const;

  // A finger or the mouse at a screen position, routed as the window's pointers are.
  bool Press(const Vec2& position, int pointerId = Ui::MOUSE_POINTER) {
    return ui_.PointerDown(pointerId, position);
  }
  bool Release(const Vec2& position, int pointerId = Ui::MOUSE_POINTER) {
    return ui_.PointerUp(pointerId, position);
  }
  // Press and release at one position; true when a widget caught it.
  bool Tap(const Vec2& position);

 private:
  // The widget at the path that is visible and interactable, or null with a log line.
  Widget* Usable(std::string_view path, std::string_view action) const;

  World& world_;
  Ui& ui_;
};

}  // namespace engine
