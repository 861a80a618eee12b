#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// A point or direction in world space: x right, y up, z forward (left-handed).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

  static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Unit length in the same direction; vectors too short to have a direction give zero.
  Vec3 Normalized() const {
    float magnitude = Magnitude();
    return magnitude > 1e-5f ? Vec3(x / magnitude, y / magnitude, z / magnitude) : Zero();
  }

  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(const Vec3& o) {
    x += o.x, y += o.y, z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(const Vec3& o) {
    x -= o.x, y -= o.y, z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s, y *= s, z *= s;
    return *this;
  }
  constexpr Vec3& operator/=(float s) {
    x /= s, y /= s, z /= s;
    return *this;
  }

  static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(Right, Up) == Forward.
  static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product.
  static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 Min(const Vec3& a, const Vec3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vec3 Max(const Vec3& a, const Vec3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }

  static float Distance(const Vec3& a, const Vec3& b);
  static constexpr Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
  // t is clamped to [0, 1].
  static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Moves current towards target by at most maxDistance, never past it.
  static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
  // Unsigned angle between the two directions in degrees, in [0, 180]; 0 if either is zero.
  static float Angle(const Vec3& from, const Vec3& to);
  // Angle(from, to), negative when the turn from -> to is against the rotation about axis (positive
  // about Up() turns Forward() towards Right()).
  static float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
  // v projected on the line along onNormal; zero if onNormal is zero.
  static Vec3 Project(const Vec3& v, const Vec3& onNormal);
  // v with its part along planeNormal removed.
  static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
  // direction mirrored off the plane with unit normal `normal`.
  static constexpr Vec3 Reflect(const Vec3& direction, const Vec3& normal);
  // v shortened to at most maxLength.
  static Vec3 ClampMagnitude(const Vec3& v, float maxLength);
};

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator*(const Vec3& v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator*(float s, const Vec3& v) {
  return v * s;
}
constexpr Vec3 operator/(const Vec3& v, float s) {
  return {v.x / s, v.y / s, v.z / s};
}
constexpr bool operator==(const Vec3& a, const Vec3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline float Vec3::Distance(const Vec3& a, const Vec3& b) {
  return (a - b).Magnitude();
}

constexpr Vec3 Vec3::LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}

inline Vec3 Vec3::MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 delta = target - current;
  float distance = delta.Magnitude();
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta * (maxDistance / distance);
}

inline float Vec3::Angle(const Vec3& from, const Vec3& to) {
  return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::RAD2DEG;
}

inline float Vec3::SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

inline Vec3 Vec3::Project(const Vec3& v, const Vec3& onNormal) {
  float sqrMagnitude = onNormal.SqrMagnitude();
  if (sqrMagnitude < 1e-12f) return Zero();
  return onNormal * (Dot(v, onNormal) / sqrMagnitude);
}

inline Vec3 Vec3::ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
  return v - Project(v, planeNormal);
}

constexpr Vec3 Vec3::Reflect(const Vec3& direction, const Vec3& normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

inline Vec3 Vec3::ClampMagnitude(const Vec3& v, float maxLength) {
  float sqrMagnitude = v.SqrMagnitude();
  if (sqrMagnitude <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqrMagnitude));
}

}  // namespace engine
