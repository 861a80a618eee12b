#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color;
};

// The colour tags of label texts: "<color=#RRGGBB>...</color>" or "#RRGGBBAA", nestable.
class RichText {
 public:
  // Runs of one colour in reading order; outside any tag the base colour. A closing tag returns to
  // the enclosing colour. Anything that is not a well-formed colour tag stays as written.
  static std::vector<TextRun> Parse(std::string_view text, const Color& baseColor);
  // The text without its colour tags.
  static std::string Plain(std::string_view text);
  // "#RRGGBB" (opaque) or "#RRGGBBAA"; none for anything else.
  static std::optional<Color> ParseColor(std::string_view hex);
};

}  // namespace engine
