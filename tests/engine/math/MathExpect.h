/*
 * Compares floats, vectors, matrices, rotations and angles within a tolerance and returns
 * GoogleTest assertion results, to be wrapped in EXPECT_TRUE or EXPECT_FALSE. The Near overloads
 * compare component by component, while SameRotation and SameAngle accept different numbers that
 * mean the same orientation. Everything is inline or constexpr so that several test files can
 * include the header.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

// Tolerance comparisons for the math tests; on failure they print both values.
namespace mathtest {

// An absolute difference for each component, not scaled by the size of the values, so large
// numbers may need a wider tolerance passed in.
constexpr float TOLERANCE = 1e-4f;

inline ::testing::AssertionResult Near(float a, float b, float tolerance = TOLERANCE) {
  // Written as "within tolerance passes", so a NaN on either side fails.
  if (std::fabs(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b;
}

inline ::testing::AssertionResult Near(const engine::Vec2& a, const engine::Vec2& b,
                                       float tolerance = TOLERANCE) {
  if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

inline ::testing::AssertionResult Near(const engine::Vec3& a, const engine::Vec3& b,
                                       float tolerance = TOLERANCE) {
  if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
      std::fabs(a.z - b.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// Two quaternions for the same rotation (q and -q count as equal).
inline ::testing::AssertionResult SameRotation(const engine::Quat& a, const engine::Quat& b,
                                               float toleranceDegrees = 0.01f) {
  // The angle of conj(a) * b, in double so that float rounding of the inputs is all that shows.
  const double aw = a.w, ax = -a.x, ay = -a.y, az = -a.z;
  // The quaternion product written out, with the vector part of a already negated above.
  const double rx = aw * b.x + ax * b.w + ay * b.z - az * b.y;
  const double ry = aw * b.y + ay * b.w + az * b.x - ax * b.z;
  const double rz = aw * b.z + az * b.w + ax * b.y - ay * b.x;
  const double rw = aw * b.w - ax * b.x - ay * b.y - az * b.z;
  // The vector part's length and |w| are the sine and cosine of half the angle, so equal parts
  // give 2 * 45 = 90 degrees. Taking |w| makes q and -q match. atan2 stays accurate for tiny
  // angles, where an arccosine would lose digits, and needs no unit length because both arguments
  // scale alike.
  const double degrees =
      2.0 * std::atan2(std::sqrt(rx * rx + ry * ry + rz * rz), std::fabs(rw)) * 180.0 / std::numbers::pi;
  if (degrees <= toleranceDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", "
         << b.z << ", " << b.w << "), " << degrees << " degrees apart";
}

inline ::testing::AssertionResult Near(const engine::Mat4& a, const engine::Mat4& b,
                                       float tolerance = TOLERANCE) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // Stops at the first element that differs, going row by row, and names its position.
      if (std::fabs(a(row, column) - b(row, column)) > tolerance) {
        return ::testing::AssertionFailure()
               << "element (" << row << ", " << column << "): " << a(row, column) << " vs " << b(row, column);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// An angle in degrees equal to expected up to whole turns.
inline ::testing::AssertionResult SameAngle(float degrees, float expected, float tolerance = 1e-3f) {
  // The remainder can sit just below a full turn, so the distance to 360 counts as well: 359.9995
  // against 0 leaves 0.0005 and passes.
  float difference = std::fmod(std::fabs(degrees - expected), 360.0f);
  if (std::fmin(difference, 360.0f - difference) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << degrees << " vs " << expected << " (mod 360)";
}

}  // namespace mathtest
