/*
 * Four-float vector arithmetic in which w counts in sums, lengths and comparisons just as x, y and
 * z do. Lengths start from SqrMagnitude, and Normalized, MoveTowards and Project test for a
 * vanishing length before they divide by it. Members that need the free operators are only
 * declared in the struct and get their bodies below those operators.
 */
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace engine {

// Four floats: homogeneous points (w = 1) and directions (w = 0) for Mat4, or packed shader values.
struct Vec4 {
  // A default Vec4 is a direction until w is set.
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  constexpr Vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  // Pass w = 1 for a point and 0 for a direction. Subtracting two points then gives w = 1 - 1 = 0,
  // a direction.
  constexpr Vec4(const Vec3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

  static constexpr Vec4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vec4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Unit length in the same direction; vectors too short to have a direction give zero.
  Vec4 Normalized() const {
    float magnitude = Magnitude();
    // w is part of the length: (3, 0, 0, 4) has magnitude 5 and gives (0.6, 0, 0, 0.8), so a
    // homogeneous point does not keep w = 1.
    return magnitude > 1e-5f ? Vec4(x / magnitude, y / magnitude, z / magnitude, w / magnitude) : Zero();
  }

  constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vec4& operator+=(const Vec4& o) {
    x += o.x, y += o.y, z += o.z, w += o.w;
    return *this;
  }
  constexpr Vec4& operator-=(const Vec4& o) {
    x -= o.x, y -= o.y, z -= o.z, w -= o.w;
    return *this;
  }
  constexpr Vec4& operator*=(float s) {
    x *= s, y *= s, z *= s, w *= s;
    return *this;
  }
  constexpr Vec4& operator/=(float s) {
    x /= s, y /= s, z /= s, w /= s;
    return *this;
  }

  static constexpr float Dot(const Vec4& a, const Vec4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Component-wise product.
  static constexpr Vec4 Scale(const Vec4& a, const Vec4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vec4 Min(const Vec4& a, const Vec4& b) {
    // Where the comparison is false, as for equal values or a NaN on either side, the component
    // comes from b.
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
  }
  static constexpr Vec4 Max(const Vec4& a, const Vec4& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
  }

  static float Distance(const Vec4& a, const Vec4& b);
  static constexpr Vec4 LerpUnclamped(const Vec4& a, const Vec4& b, float t);
  // t is clamped to [0, 1].
  static constexpr Vec4 Lerp(const Vec4& a, const Vec4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Moves current towards target by at most maxDistance, never past it.
  static Vec4 MoveTowards(const Vec4& current, const Vec4& target, float maxDistance);
  // v projected on the line along onNormal; zero if onNormal is zero.
  static Vec4 Project(const Vec4& v, const Vec4& onNormal);
};

constexpr Vec4 operator+(const Vec4& a, const Vec4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vec4 operator-(const Vec4& a, const Vec4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vec4 operator*(const Vec4& v, float s) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vec4 operator*(float s, const Vec4& v) {
  return v * s;
}
constexpr Vec4 operator/(const Vec4& v, float s) {
  return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// Exact comparison without tolerance; a vector holding NaN is not equal even to itself.
constexpr bool operator==(const Vec4& a, const Vec4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

inline float Vec4::Distance(const Vec4& a, const Vec4& b) {
  return (a - b).Magnitude();
}

constexpr Vec4 Vec4::LerpUnclamped(const Vec4& a, const Vec4& b, float t) {
  // t outside [0, 1] extrapolates: from 0 to 2, t = 1.5 gives 3.
  return a + (b - a) * t;
}

inline Vec4 Vec4::MoveTowards(const Vec4& current, const Vec4& target, float maxDistance) {
  Vec4 delta = target - current;
  float distance = delta.Magnitude();
  // The zero test matters for a negative maxDistance, where the first test fails and the division
  // below would be 0 / 0.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta * (maxDistance / distance);
}

inline Vec4 Vec4::Project(const Vec4& v, const Vec4& onNormal) {
  float sqrMagnitude = onNormal.SqrMagnitude();
  if (sqrMagnitude < 1e-12f) return Zero();
  // Dividing by the squared length lets onNormal have a length other than one: (3, 4, 0, 0) on (2,
  // 0, 0, 0) scales by 6 / 4 = 1.5 and gives (3, 0, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqrMagnitude);
}

}  // namespace engine
