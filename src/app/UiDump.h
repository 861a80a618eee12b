#pragma once

#include <string>

#include "engine/math/Vec2.h"

namespace engine {
class World;
}

namespace app {

// The widgets a screen of this size shows now, in drawing order, as JSON text:
//   [{"path": "MatchSystems/GameWindow/Clock", "kind": "Text", "text": "03:12",
//     "rect": {"x", "y", "width", "height"}}...]
// "kind" is the widget's control (Button, Toggle, Slider, InputField, ScrollList) or else what it
// draws (Text, Image, Panel, Widget); "text" is its label's or its field's text, empty without one.
// The rectangle is the part of the screen it shows in, in pixels of a picture of the screen: x and y
// its top-left corner, y counted downwards. Widgets cut off entirely by a scroll list are left out.
std::string UiDumpJson(engine::World& world, const engine::Vec2& screen);

}  // namespace app
