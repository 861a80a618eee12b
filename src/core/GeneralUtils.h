#pragma once

#include <string>

#include "engine/math/Color.h"

namespace core {

struct GeneralUtils {
  // Six upper-case hex digits, red, green, blue, each channel taken as 8 bits; alpha is left out.
  static std::string ColorToHex(const engine::Color& color);
};

}  // namespace core
