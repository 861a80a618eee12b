#pragma once

#include "engine/math/Vec3.h"

namespace engine {

// A rotation as a unit quaternion. a * b applies b first, then a; q * v rotates v. Angles are degrees;
// a positive angle about an axis turns clockwise when looking along the axis (positive yaw about Up()
// turns Forward() towards Right()).
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Rotation by z degrees about Forward(), then x about Right(), then y about Up().
  static Quat Euler(float x, float y, float z);
  static Quat Euler(const Vec3& angles) { return Euler(angles.x, angles.y, angles.z); }
  // The angles that Euler() turns back into this rotation, each in [0, 360). When x is 90 or 270 the z
  // turn is folded into y and z reads 0.
  Vec3 EulerAngles() const;

  // Rotation by degrees about axis; identity for a zero axis.
  static Quat AngleAxis(float degrees, const Vec3& axis);
  // The rotation whose Forward() is along forward and whose Up() is as close to up as it can be;
  // identity for a zero forward.
  static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
  // The smallest rotation that turns direction from into direction to.
  static Quat FromToRotation(const Vec3& from, const Vec3& to);

  static Quat Inverse(const Quat& q);
  // Unit length; identity for a zero quaternion.
  Quat Normalized() const;
  static constexpr float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees, in [0, 180], of the rotation that takes a to b.
  static float Angle(const Quat& a, const Quat& b);

  // Spherical interpolation the short way round; t is clamped to [0, 1].
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
  // Normalised linear interpolation the short way round; t is clamped to [0, 1].
  static Quat Lerp(const Quat& a, const Quat& b, float t);
  // Turns from towards to by at most maxDegrees, landing exactly on to.
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
};

// Composition: (a * b) * v == a * (b * v).
constexpr Quat operator*(const Quat& a, const Quat& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vec3 operator*(const Quat& q, const Vec3& v) {
  const Vec3 u(q.x, q.y, q.z);
  const Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vec3::Cross(u, t);
}

}  // namespace engine
