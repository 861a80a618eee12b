/*
 * Narrows numbers to wire-sized integers, holding values that do not fit at the nearest limit.
 */
#include "core/NetPacking.h"

#include <cmath>

namespace core {

int16_t NetPacking::ToShort(float value, float scale) {
  // Scaled in float precision, as the peers do: 359.9 degrees becomes 3599, not 3598.
  const float scaled = value * scale;
  // NaN would pass both limit checks below and reach the cast, whose result is then undefined. A
  // position of 400 at scale 100 is 40000 and becomes 32767.
  if (std::isnan(scaled)) return 0;
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return static_cast<int16_t>(std::trunc(scaled));
}

uint8_t NetPacking::ToByte(float value) {
  if (std::isnan(value) || value <= 0.0f) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<uint8_t>(value);
}

uint8_t NetPacking::ToByte(int value) {
  if (value <= 0) return 0;
  if (value >= 255) return 255;
  return static_cast<uint8_t>(value);
}

}  // namespace core
