#pragma once

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

// A 4x4 float matrix stored column by column, as OpenGL takes it. Points are columns: M * p. A
// default-constructed matrix is all zeros.
class Mat4 {
 public:
  constexpr Mat4() = default;

  static constexpr Mat4 Identity() {
    Mat4 m;
    m(0, 0) = m(1, 1) = m(2, 2) = m(3, 3) = 1.0f;
    return m;
  }
  static constexpr Mat4 Translate(const Vec3& offset) {
    Mat4 m = Identity();
    m(0, 3) = offset.x;
    m(1, 3) = offset.y;
    m(2, 3) = offset.z;
    return m;
  }
  static constexpr Mat4 Scale(const Vec3& scale) {
    Mat4 m;
    m(0, 0) = scale.x;
    m(1, 1) = scale.y;
    m(2, 2) = scale.z;
    m(3, 3) = 1.0f;
    return m;
  }
  static Mat4 Rotate(const Quat& rotation);
  // Scales, then rotates, then moves: Translate(position) * Rotate(rotation) * Scale(scale).
  static Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

  // Projection for a camera looking down +z in its own (left-handed, y up) space, into OpenGL clip
  // space: the near plane lands on NDC z = -1 and the far plane on +1.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  // The general inverse; all zeros when the matrix has none.
  Mat4 Inverse() const;

  constexpr float& operator()(int row, int column) { return values[column * 4 + row]; }
  constexpr float operator()(int row, int column) const { return values[column * 4 + row]; }
  const float* data() const { return values; }

  // Full projective transform: divides by the resulting w.
  Vec3 MultiplyPoint(const Vec3& point) const;
  // Affine transform of a point: the bottom row is taken as 0 0 0 1.
  constexpr Vec3 MultiplyPoint3x4(const Vec3& point) const {
    const Mat4& m = *this;
    return {m(0, 0) * point.x + m(0, 1) * point.y + m(0, 2) * point.z + m(0, 3),
            m(1, 0) * point.x + m(1, 1) * point.y + m(1, 2) * point.z + m(1, 3),
            m(2, 0) * point.x + m(2, 1) * point.y + m(2, 2) * point.z + m(2, 3)};
  }
  // The axis-aligned box around a box moved by an affine transform.
  Bounds MultiplyBounds3x4(const Bounds& box) const {
    const Mat4& m = *this;
    const Vec3& e = box.extents;
    Bounds moved;
    moved.center = MultiplyPoint3x4(box.center);
    moved.extents = Vec3(std::abs(m(0, 0)) * e.x + std::abs(m(0, 1)) * e.y + std::abs(m(0, 2)) * e.z,
                         std::abs(m(1, 0)) * e.x + std::abs(m(1, 1)) * e.y + std::abs(m(1, 2)) * e.z,
                         std::abs(m(2, 0)) * e.x + std::abs(m(2, 1)) * e.y + std::abs(m(2, 2)) * e.z);
    return moved;
  }
  // A direction: rotation and scale only, no translation.
  constexpr Vec3 MultiplyVector(const Vec3& vector) const {
    const Mat4& m = *this;
    return {m(0, 0) * vector.x + m(0, 1) * vector.y + m(0, 2) * vector.z,
            m(1, 0) * vector.x + m(1, 1) * vector.y + m(1, 2) * vector.z,
            m(2, 0) * vector.x + m(2, 1) * vector.y + m(2, 2) * vector.z};
  }

 private:
  float values[16] = {};
};

constexpr Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
      result(row, column) = sum;
    }
  }
  return result;
}

constexpr Vec4 operator*(const Mat4& m, const Vec4& v) {
  return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
          m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
          m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
          m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w};
}

}  // namespace engine
