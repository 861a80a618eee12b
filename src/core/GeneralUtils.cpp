/*
 * Writes a colour as hex text, one channel at a time.
 */
#include "core/GeneralUtils.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {
// Clamped first so that the result fits two hex digits; 0.5 becomes 127.5, rounds to 128 and is
// written "80".
int Channel(float value) {
  return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::string GeneralUtils::ColorToHex(const engine::Color& color) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(6);
  for (int channel : {Channel(color.r), Channel(color.g), Channel(color.b)}) {
    hex += DIGITS[channel >> 4];
    hex += DIGITS[channel & 15];
  }
  return hex;
}

}  // namespace core
