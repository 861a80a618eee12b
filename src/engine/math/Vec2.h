#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// A point or direction in a plane (screen, minimap, stick input): x right, y up.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x, float y) : x(x), y(y) {}

  static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vec2 One() { return {1.0f, 1.0f}; }
  static constexpr Vec2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vec2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vec2 Right() { return {1.0f, 0.0f}; }
  static constexpr Vec2 Left() { return {-1.0f, 0.0f}; }

  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Unit length in the same direction; vectors too short to have a direction give zero.
  Vec2 Normalized() const {
    float magnitude = Magnitude();
    return magnitude > 1e-5f ? Vec2(x / magnitude, y / magnitude) : Zero();
  }

  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(const Vec2& o) {
    x += o.x, y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(const Vec2& o) {
    x -= o.x, y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s, y *= s;
    return *this;
  }
  constexpr Vec2& operator/=(float s) {
    x /= s, y /= s;
    return *this;
  }

  static constexpr float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
  // Component-wise product.
  static constexpr Vec2 Scale(const Vec2& a, const Vec2& b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vec2 Min(const Vec2& a, const Vec2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vec2 Max(const Vec2& a, const Vec2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }

  static float Distance(const Vec2& a, const Vec2& b);
  static constexpr Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t);
  // t is clamped to [0, 1].
  static constexpr Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Moves current towards target by at most maxDistance, never past it.
  static Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance);
  // Unsigned angle between the two directions in degrees, in [0, 180]; 0 if either is zero.
  static float Angle(const Vec2& from, const Vec2& to);
  // Angle from -> to in degrees, positive counter-clockwise (Right() to Up() is +90).
  static float SignedAngle(const Vec2& from, const Vec2& to);
  // direction mirrored off the line with unit normal `normal`.
  static constexpr Vec2 Reflect(const Vec2& direction, const Vec2& normal);
  // v shortened to at most maxLength.
  static Vec2 ClampMagnitude(const Vec2& v, float maxLength);
};

constexpr Vec2 operator+(const Vec2& a, const Vec2& b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(const Vec2& a, const Vec2& b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator*(const Vec2& v, float s) {
  return {v.x * s, v.y * s};
}
constexpr Vec2 operator*(float s, const Vec2& v) {
  return v * s;
}
constexpr Vec2 operator/(const Vec2& v, float s) {
  return {v.x / s, v.y / s};
}
constexpr bool operator==(const Vec2& a, const Vec2& b) {
  return a.x == b.x && a.y == b.y;
}

inline float Vec2::Distance(const Vec2& a, const Vec2& b) {
  return (a - b).Magnitude();
}

constexpr Vec2 Vec2::LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
  return a + (b - a) * t;
}

inline Vec2 Vec2::MoveTowards(const Vec2& current, const Vec2& target, float maxDistance) {
  Vec2 delta = target - current;
  float distance = delta.Magnitude();
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta * (maxDistance / distance);
}

inline float Vec2::SignedAngle(const Vec2& from, const Vec2& to) {
  return std::atan2(from.x * to.y - from.y * to.x, Dot(from, to)) * Mathf::RAD2DEG;
}

inline float Vec2::Angle(const Vec2& from, const Vec2& to) {
  return std::fabs(SignedAngle(from, to));
}

constexpr Vec2 Vec2::Reflect(const Vec2& direction, const Vec2& normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

inline Vec2 Vec2::ClampMagnitude(const Vec2& v, float maxLength) {
  float sqrMagnitude = v.SqrMagnitude();
  if (sqrMagnitude <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqrMagnitude));
}

}  // namespace engine
