/*
 * Holds a colour as four floats with named constants, blending and multiplication; channels are
 * not clamped, so keeping them in range is up to the caller.
 */
#pragma once

#include "engine/math/Mathf.h"

namespace engine {

// Linear RGBA colour, each channel in [0, 1]; opaque unless told otherwise.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f}; }
  // Softer than pure (1, 1, 0): green is a little below full and blue a little above zero.
  static constexpr Color Yellow() { return {1.0f, 0.92f, 0.016f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f}; }
  // Alpha must be given here, since leaving it out would make opaque black.
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // Channel by channel, alpha included; t is clamped to [0, 1].
  static constexpr Color Lerp(const Color& from, const Color& to, float t) {
    // From 0.2 to 0.6 at t = 0.25 a channel gives 0.3.
    t = Mathf::Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
};

// Tints one colour by another, channel by channel.
constexpr Color operator*(const Color& p, const Color& q) {
  // White leaves the other colour unchanged.
  return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}
// Alpha is scaled too: opaque white times 0.5 is also half transparent.
constexpr Color operator*(const Color& c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr bool operator==(const Color& p, const Color& q) {
  return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

}  // namespace engine
