#pragma once

#include <cstdint>

namespace core {

// How floats travel in state streams and remote calls: scaled, clamped and truncated towards zero.
// Positions go in hundredths of a unit, angles in tenths of a degree, inputs in hundredths.
struct NetPacking {
  static constexpr float POSITION_SCALE = 100.0f;
  static constexpr float ANGLE_SCALE = 10.0f;
  static constexpr float INPUT_SCALE = 100.0f;

  // value * scale clamped to [-32768, 32767] and truncated.
  static int16_t ToShort(float value, float scale = 1.0f);
  static float FromShort(int16_t packed, float scale = 1.0f) { return packed / scale; }
  // value clamped to [0, 255] and truncated.
  static uint8_t ToByte(float value);
  static uint8_t ToByte(int value);
};

}  // namespace core
