#include "render/Frustum.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Bounds;
using engine::Mat4;
using engine::Vec3;

struct FrustumCase {
  Bounds box;
  bool seen;
};

TEST(FrustumTest, BoxesAreSeenUnlessWhollyOutsideAPlane) {
  // From the origin along +z, 60 degrees high at 16:9: at 10 units the view is about 10.26 wide
  // on each side.
  const render::Frustum frustum(Mat4::Perspective(60, 16.0f / 9, 0.3f, 100));
  const std::vector<FrustumCase> cases = {
      {Bounds(Vec3(0, 0, 10), Vec3::One()), true},
      {Bounds(Vec3(0, 0, -10), Vec3::One()), false},      // behind
      {Bounds(Vec3(0, 0, 200), Vec3::One()), false},      // past the far plane
      {Bounds(Vec3(0, 0, 0.1f), Vec3::One()), true},      // across the near plane
      {Bounds(Vec3(11, 0, 10), Vec3(2.5f, 1, 1)), true},  // its left edge inside
      {Bounds(Vec3(12, 0, 10), Vec3(2, 1, 1)), false},    // just right of the view
      {Bounds(Vec3(0, 7, 10), Vec3(1, 1, 1)), false},     // above (5.77 high there)
      {Bounds(Vec3(0, 0, 50), Vec3(500, 500, 1)), true},  // larger than the view
  };
  for (const FrustumCase& c : cases) {
    EXPECT_EQ(frustum.Intersects(c.box), c.seen)
        << c.box.center.x << " " << c.box.center.y << " " << c.box.center.z;
  }
}

TEST(FrustumTest, FollowsTheCameraPose) {
  // Looking along +x from (0, 0, -10): the point ahead is seen, the origin's old view is not.
  const Mat4 view = Mat4::TRS(Vec3(0, 0, -10), engine::Quat::Euler(0, 90, 0), Vec3::One()).Inverse();
  const render::Frustum frustum(Mat4::Perspective(60, 1, 0.3f, 100) * view);
  EXPECT_TRUE(frustum.Intersects(Bounds(Vec3(20, 0, -10), Vec3::One())));
  EXPECT_FALSE(frustum.Intersects(Bounds(Vec3(0, 0, 10), Vec3::One())));
}

}  // namespace
