#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/UiComponent.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A label. The text may hold colour tags, "<color=#FF0000>red</color>", kept as written; RichText
// splits it into coloured runs for drawing.
class Text : public UiComponent {
 public:
  std::string text;
  int fontSize = 14;
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::TopLeft;
  // The face by name; empty for the renderer's default one. Which names a renderer has is its own
  // business: a name it lacks is drawn in the default face.
  std::string font;

  std::unique_ptr<UiComponent> Clone() const override {
    auto copy = std::make_unique<Text>();
    copy->text = text;
    copy->fontSize = fontSize;
    copy->color = color;
    copy->alignment = alignment;
    copy->font = font;
    return copy;
  }
};

}  // namespace engine
