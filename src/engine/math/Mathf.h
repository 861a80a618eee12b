#pragma once

#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers shared by the vector, rotation and colour types. Angles are in degrees.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float DEG2RAD = PI / 180.0f;
  static constexpr float RAD2DEG = 180.0f / PI;
  static constexpr float INF = std::numeric_limits<float>::infinity();

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  // t is clamped to [0, 1].
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

  // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }

  // 1 for zero and positive values, -1 for negative ones.
  static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

  // Loops t into [0, length).
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }

  // Bounces t between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }

  // The shortest signed difference from current to target, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }

  // Interpolates between two angles the shorter way round; the result is not wrapped.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

  // Moves current towards target by at most maxDelta, never past it.
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }

  // MoveTowards for angles: takes the shorter way and gives target itself once within maxDelta.
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
  }

  // True when a and b differ only by float rounding.
  static bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
  }

  // Critically damped spring towards target that takes roughly smoothTime to get there. velocity is
  // carried between calls by the caller; the speed is capped at maxSpeed (pass INF for no cap). A zero
  // or negative deltaTime leaves everything as it is.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                          float deltaTime);
};

}  // namespace engine
