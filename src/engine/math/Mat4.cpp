/*
 * Builds rotation, placement and projection matrices, and inverts and applies them. TRS starts
 * from Rotate and fills in scale and position directly, which saves two full matrix products. The
 * projections map the view volume to -1..1 on each axis; Perspective relies on a later divide by
 * w, which MultiplyPoint does.
 */
#include "engine/math/Mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::Rotate(const Quat& rotation) {
  // The formulas below hold only for a unit quaternion. A quarter turn about z has zz = wz = 0.5,
  // so m(0, 0) = 0 and m(1, 0) = 1: x turns onto y.
  const Quat q = rotation.Normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 m = Identity();
  m(0, 0) = 1.0f - 2.0f * (yy + zz);
  m(0, 1) = 2.0f * (xy - wz);
  m(0, 2) = 2.0f * (xz + wy);
  m(1, 0) = 2.0f * (xy + wz);
  m(1, 1) = 1.0f - 2.0f * (xx + zz);
  m(1, 2) = 2.0f * (yz - wx);
  m(2, 0) = 2.0f * (xz - wy);
  m(2, 1) = 2.0f * (yz + wx);
  m(2, 2) = 1.0f - 2.0f * (xx + yy);
  return m;
}

Mat4 Mat4::TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = Rotate(rotation);
  // Scaling the columns equals multiplying by Scale on the right, so scale acts before rotation.
  for (int row = 0; row < 3; ++row) {
    m(row, 0) *= scale.x;
    m(row, 1) *= scale.y;
    m(row, 2) *= scale.z;
  }
  m(0, 3) = position.x;
  m(1, 3) = position.y;
  m(2, 3) = position.z;
  return m;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  // A 90 degree field of view gives focal 1: a point as high as it is deep lands on the top edge.
  const float focal = 1.0f / std::tan(fovYDegrees * Mathf::DEG2RAD * 0.5f);
  const float depth = farPlane - nearPlane;
  Mat4 m;
  m(0, 0) = focal / aspect;
  m(1, 1) = focal;
  m(2, 2) = (farPlane + nearPlane) / depth;
  m(2, 3) = -2.0f * farPlane * nearPlane / depth;
  // Copies z into w for the divide. With near 1 and far 3 the z row is 2z - 3, so z = 1 gives -1 /
  // 1 = -1 and z = 3 gives 3 / 3 = 1.
  m(3, 2) = 1.0f;
  return m;
}

Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Mat4 m = Identity();
  m(0, 0) = 2.0f / (right - left);
  m(1, 1) = 2.0f / (top - bottom);
  m(2, 2) = 2.0f / (farPlane - nearPlane);
  // Moves the middle of the range to 0: for left 0 and right 10, x maps to 0.2x - 1, from -1 to 1.
  m(0, 3) = -(right + left) / (right - left);
  m(1, 3) = -(top + bottom) / (top - bottom);
  m(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return m;
}

Mat4 Mat4::Inverse() const {
  // Cofactors from the 2x2 minors of the top two and the bottom two rows, in double.
  double a[4][4];
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) a[row][column] = (*this)(row, column);

  const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

  // Each top minor is paired with the bottom minor of the two other columns, hence s0 with c5.
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Only an exact zero or a non-finite determinant counts as having no inverse; nearly singular
  // matrices are still inverted.
  if (det == 0.0 || !std::isfinite(det)) return Mat4();
  const double inv = 1.0 / det;

  // The transposed cofactors; multiplying them by 1 / det gives the inverse.
  const double b[4][4] = {
      {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3), (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3),
       (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3), (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3)},
      {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1), (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1),
       (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1), (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1)},
      {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0), (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0),
       (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0), (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0)},
      {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0), (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0),
       (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0), (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0)},
  };
  Mat4 result;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) result(row, column) = static_cast<float>(b[row][column] * inv);
  return result;
}

Vec3 Mat4::MultiplyPoint(const Vec3& point) const {
  const Vec4 p = *this * Vec4(point, 1.0f);
  // w stays 1 for affine matrices; the point must not give a w of 0.
  const float invW = 1.0f / p.w;
  return {p.x * invW, p.y * invW, p.z * invW};
}

}  // namespace engine
