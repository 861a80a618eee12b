#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double DEG2RAD_D = 3.14159265358979323846 / 180.0;
constexpr double RAD2DEG_D = 180.0 / 3.14159265358979323846;

// An angle in degrees brought into [0, 360) as a float (a value just under 360 would round up to it).
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  float result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

Quat FromRotationColumns(const Vec3& right, const Vec3& up, const Vec3& forward) {
  // Rotation matrix with these columns: element (row, column).
  const float m00 = right.x, m01 = up.x, m02 = forward.x;
  const float m10 = right.y, m11 = up.y, m12 = forward.y;
  const float m20 = right.z, m21 = up.z, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    const float s = 2.0f * std::sqrt(trace + 1.0f);
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

// Any unit vector at right angles to the unit vector v.
Vec3 AnyPerpendicular(const Vec3& v) {
  Vec3 other = std::fabs(v.x) < 0.9f ? Vec3::Right() : Vec3::Up();
  return Vec3::Cross(v, other).Normalized();
}

}  // namespace

Quat Quat::Euler(float x, float y, float z) {
  // q = qy * qx * qz, multiplied out with half angles.
  const double hx = x * DEG2RAD_D * 0.5, hy = y * DEG2RAD_D * 0.5, hz = z * DEG2RAD_D * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vec3 Quat::EulerAngles() const {
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n == 0.0) return Vec3::Zero();
  const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  // The rotation matrix is Ry * Rx * Rz; its elements give the angles back.
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m20 = 2.0 * (qx * qz - qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  const double ax = std::atan2(-m12, cosX);
  double ay, az;
  if (cosX > 1e-4) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis, so all of it goes into y.
    ay = std::atan2(-m20, m00);
    az = 0.0;
  }
  return {WrapDegrees(ax * RAD2DEG_D), WrapDegrees(ay * RAD2DEG_D), WrapDegrees(az * RAD2DEG_D)};
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
  const Vec3 unit = axis.Normalized();
  if (unit == Vec3::Zero()) return Identity();
  const double half = degrees * DEG2RAD_D * 0.5;
  const float s = static_cast<float>(std::sin(half));
  return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3::Zero()) return Identity();
  const Vec3 r = Vec3::Cross(up, f).Normalized();
  // Up along forward (or zero): no roll is preferred, so take the shortest turn onto forward.
  if (r == Vec3::Zero()) return FromToRotation(Vec3::Forward(), f);
  return FromRotationColumns(r, Vec3::Cross(f, r), f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = from.Normalized();
  const Vec3 b = to.Normalized();
  if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
  const float d = Vec3::Dot(a, b);
  if (d < -0.999999f) {
    const Vec3 axis = AnyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vec3 c = Vec3::Cross(a, b);
  return Quat(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Quat Quat::Inverse(const Quat& q) {
  const float sqrNorm = Dot(q, q);
  if (sqrNorm == 0.0f) return Identity();
  return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

Quat Quat::Normalized() const {
  const float norm = std::sqrt(Dot(*this, *this));
  if (norm < 1e-12f) return Identity();
  return {x / norm, y / norm, z / norm, w / norm};
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // The relative rotation's half angle, from its sine and cosine (accurate for small angles too).
  const Quat r = Inverse(a.Normalized()) * b.Normalized();
  const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::RAD2DEG;
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat end = b;
  float d = Dot(a, b);
  if (d < 0.0f) {
    end = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1.0f - t;
  float wb = t;
  // Nearly the same rotation: the straight line is as good and avoids dividing by a tiny sine.
  if (d < 0.9995f) {
    const float theta = std::acos(std::min(d, 1.0f));
    const float sinTheta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Quat(wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z, wa * a.w + wb * end.w)
      .Normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
  t = Mathf::Clamp01(t);
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float wa = 1.0f - t;
  const float wb = t * sign;
  return Quat(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w)
      .Normalized();
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f || angle <= maxDegrees) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace engine
