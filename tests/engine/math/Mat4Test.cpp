/*
 * Checks the 4x4 matrix against results worked out by other means: quaternion arithmetic for
 * poses, hand-picked corner points for the projections and products with the identity for
 * inverses. The cases fix the conventions that callers depend on, namely column vectors,
 * column-by-column storage, a camera looking along +z and clip depth from -1 to 1. Comparisons go
 * through the tolerance helpers, except where the values are exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/MathExpect.h"

using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;
using mathtest::Near;

namespace {

struct Pose {
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
};

// No scale has a zero component, since the inverse test needs every pose to be invertible. The
// last pose scales each axis differently, which shows up a wrong order of scale and rotation.
const std::vector<Pose> POSES = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, 45, 60}, {2, 2, 2}},
    {{100, -20, 7}, {-15, 200, 10}, {0.5f, 3, 1.25f}},
};

TEST(Mat4Test, TrsAppliesScaleThenRotationThenTranslation) {
  const Vec3 p(0.5f, -1, 2);
  for (const Pose& pose : POSES) {
    const Quat rotation = Quat::Euler(pose.euler);
    const Mat4 trs = Mat4::TRS(pose.position, rotation, pose.scale);
    // For the second pose, p = (0.5, -1, 2) turns by 90 degrees of yaw into (2, -1, -0.5), and
    // adding the position gives (3, 1, 2.5).
    const Vec3 expected = pose.position + rotation * Vec3::Scale(pose.scale, p);
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
    // A vector is a direction, so the translation is left out.
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vec3::Scale(pose.scale, p)));
    EXPECT_TRUE(Near(trs, Mat4::Translate(pose.position) * Mat4::Rotate(rotation) * Mat4::Scale(pose.scale)));
  }
}

TEST(Mat4Test, InverseOfTrsUndoesIt) {
  for (const Pose& pose : POSES) {
    const Mat4 trs = Mat4::TRS(pose.position, Quat::Euler(pose.euler), pose.scale);
    EXPECT_TRUE(Near(trs.Inverse() * trs, Mat4::Identity()));
    EXPECT_TRUE(Near(trs * trs.Inverse(), Mat4::Identity()));
  }
}

TEST(Mat4Test, InverseOfAProjectionAndOfASingularMatrix) {
  const Mat4 projection = Mat4::Perspective(60, 16.0f / 9, 0.3f, 1000);
  // A projection's last row is not (0, 0, 0, 1), so a shortcut that inverts only rotation, scale
  // and translation would fail here.
  EXPECT_TRUE(Near(projection.Inverse() * projection, Mat4::Identity()));
  // Scaling y by zero cannot be undone, and the result is then a default-constructed Mat4.
  EXPECT_TRUE(Near(Mat4::Scale(Vec3(1, 0, 1)).Inverse(), Mat4()));
}

TEST(Mat4Test, StoredColumnByColumn) {
  const Mat4 m = Mat4::Translate(Vec3(7, 8, 9));
  const float* data = m.data();
  // The index is column * 4 + row, so the translation in column 3 starts at 12. Index 3 is the
  // bottom of the first column, and m(0, 3) takes the row first.
  EXPECT_EQ(data[12], 7);
  EXPECT_EQ(data[13], 8);
  EXPECT_EQ(data[14], 9);
  EXPECT_EQ(data[15], 1);
  EXPECT_EQ(data[3], 0);
  EXPECT_EQ(m(0, 3), 7);
}

TEST(Mat4Test, RotateMatchesRotatingByTheQuaternion) {
  const Quat q = Quat::Euler(20, -75, 130);
  const Vec3 v(1, 2, -3);
  EXPECT_TRUE(Near(Mat4::Rotate(q).MultiplyVector(v), q * v));
  EXPECT_TRUE(Near(Mat4::Rotate(Quat::Euler(0, 90, 0)).MultiplyVector(Vec3::Forward()), Vec3::Right()));
}

TEST(Mat4Test, MultiplyPointDividesByW) {
  Mat4 m = Mat4::Identity();
  m(3, 3) = 2;
  // The last row makes w = 2, so (2, 4, 6) becomes (1, 2, 3). MultiplyPoint3x4 ignores that row
  // and does not divide.
  EXPECT_TRUE(Near(m.MultiplyPoint(Vec3(2, 4, 6)), Vec3(1, 2, 3)));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vec3(2, 4, 6)), Vec3(2, 4, 6)));
  const Vec4 h = m * Vec4(2, 4, 6, 1);
  EXPECT_EQ(h.w, 2);
}

struct ClipCase {
  Vec3 viewPoint;
  Vec3 ndc;
};

TEST(Mat4Test, PerspectiveMapsTheViewFrustumToOpenGlClipSpace) {
  const float fovY = 60, aspect = 2, nearPlane = 0.5f, farPlane = 100;
  const Mat4 projection = Mat4::Perspective(fovY, aspect, nearPlane, farPlane);
  // Half the 60 degree field of view, at distance 1: about 0.577. At the far plane of 100 the top
  // edge is then at about 57.7 and the right edge, with aspect 2, at about 115.5.
  const float halfHeight = std::tan(30 * engine::Mathf::DEG2RAD);
  const std::vector<ClipCase> cases = {
      {{0, 0, nearPlane}, {0, 0, -1}},
      {{0, 0, farPlane}, {0, 0, 1}},
      {{halfHeight * aspect * farPlane, 0, farPlane}, {1, 0, 1}},
      {{0, -halfHeight * farPlane, farPlane}, {0, -1, 1}},
      {{-halfHeight * aspect * nearPlane, halfHeight * nearPlane, nearPlane}, {-1, 1, -1}},
  };
  for (const ClipCase& c : cases) {
    const Vec4 clip = projection * Vec4(c.viewPoint, 1);
    // w takes the view depth itself, so the divide shrinks things in proportion to their distance.
    EXPECT_NEAR(clip.w, c.viewPoint.z, 1e-5f);
    const Vec3 ndc = projection.MultiplyPoint(c.viewPoint);
    EXPECT_TRUE(Near(ndc, c.ndc)) << c.viewPoint.x << ", " << c.viewPoint.y << ", " << c.viewPoint.z;
  }
  // Depth grows with distance in front of the camera.
  EXPECT_LT(projection.MultiplyPoint(Vec3(0, 0, 1)).z, projection.MultiplyPoint(Vec3(0, 0, 2)).z);
}

TEST(Mat4Test, OrthoMapsTheBoxToTheUnitCube) {
  const Mat4 ortho = Mat4::Ortho(-4, 4, -2, 3, 1, 11);
  EXPECT_TRUE(Near(ortho.MultiplyPoint(Vec3(-4, -2, 1)), Vec3(-1, -1, -1)));
  EXPECT_TRUE(Near(ortho.MultiplyPoint(Vec3(4, 3, 11)), Vec3(1, 1, 1)));
  // The middle of the box: y is (-2 + 3) / 2 = 0.5 and z is (1 + 11) / 2 = 6. Unequal bounds
  // reveal a missing offset.
  EXPECT_TRUE(Near(ortho.MultiplyPoint(Vec3(0, 0.5f, 6)), Vec3(0, 0, 0)));
}

TEST(Mat4Test, CameraViewFromTrsInverse) {
  // A camera at (0, 0, -10) looking along +z sees the origin 10 units ahead.
  const Mat4 view = Mat4::TRS(Vec3(0, 0, -10), Quat::Identity(), Vec3::One()).Inverse();
  // A view matrix is the inverse of the camera's pose, so it subtracts the camera position: 0 -
  // (-10) = 10.
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(Vec3::Zero()), Vec3(0, 0, 10)));
  // Turned to face +x, a point to its right in the world is ahead of it.
  const Mat4 turned = Mat4::TRS(Vec3::Zero(), Quat::Euler(0, 90, 0), Vec3::One()).Inverse();
  EXPECT_TRUE(Near(turned.MultiplyPoint3x4(Vec3(5, 0, 0)), Vec3(0, 0, 5)));
}

}  // namespace
