#include "render/ShadowReach.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ShapeRenderer.h"

namespace {

using engine::Bounds;
using engine::Mat4;
using engine::ShapeRenderer;
using engine::Vec3;

// The light straight down onto a floor 20 across whose top is at 0, the map 40 units across.
class ShadowReachTest : public testing::Test {
 protected:
  void SetUp() override {
    reach.Reset(Mat4::Ortho(-20, 20, -20, 20, -50, 50) * Mat4::Rotate(engine::Quat::Euler(-90, 0, 0)),
                Vec3::Down(), 0.1f);
  }
  render::ShadowReach reach;
  ShapeRenderer floor, box, ball;
  const Bounds floorBox{Vec3(0, -0.5f, 0), Vec3(20, 1, 20)};
};

TEST_F(ShadowReachTest, OnlyWhatLiesUnderAnotherCasterMayBeShadowed) {
  // A box above the floor's middle and a ball standing on the floor at x = 5; the floor casts
  // nothing, as the ground does not.
  const Bounds above(Vec3(0, 3, 0), Vec3(1, 1, 1));
  const Bounds standing(Vec3(5, 0.5f, 0), Vec3(1, 1, 1));
  reach.AddCaster(box, above);
  reach.AddCaster(ball, standing);
  reach.Index();
  struct Case {
    const char* what;
    const ShapeRenderer& shape;
    Bounds bounds;
    bool shadowed;
  };
  for (const Case& c : {
           Case{"the floor, under both", floor, floorBox, true},
           Case{"the box, nothing above it but itself", box, above, false},
           Case{"the ball, beside the box", ball, standing, false},
           Case{"something under the box", ball, Bounds(Vec3(0, 1, 0), Vec3(0.5f, 0.5f, 0.5f)), true},
           Case{"something just beside its shadow, within the margin", ball,
                Bounds(Vec3(0.8f, 1, 0), Vec3(0.5f, 0.5f, 0.5f)), true},
           Case{"something beside its shadow", ball, Bounds(Vec3(1.5f, 1, 0), Vec3(0.5f, 0.5f, 0.5f)), false},
           Case{"something off the map", ball, Bounds(Vec3(30, -5, 0), Vec3(1, 1, 1)), false},
       }) {
    EXPECT_EQ(reach.MayShadow(c.shape, c.bounds, false), c.shadowed) << c.what;
  }
}

// Under a light slanting down along +x, a box whose bottom is 2 above the floor and top 4 shadows its
// top from x 3.5 to 6.5, and the margins widen that: a filled floor is reached there only, a box it
// does not fill (a turned shape inside it) as far as the light goes on through it.
TEST_F(ShadowReachTest, ShadowsOnAFilledBoxLieWhereTheLightEntersIt) {
  reach.Reset(Mat4::Identity(), Vec3(1, -1, 0), 0.1f);
  const Bounds above(Vec3(2, 3, -1), Vec3(1, 2, 1));
  reach.AddCaster(box, above);
  reach.Index();
  for (const bool filled : {true, false}) {
    std::vector<Bounds> spans;
    reach.Spans(floor, floorBox, filled, spans);
    ASSERT_EQ(spans.size(), 1u) << filled;
    const std::string where = filled ? "filled" : "not filled";
    EXPECT_NEAR(spans[0].Min().x, 3.2f, 1e-4f) << where;
    EXPECT_NEAR(spans[0].Max().x, filled ? 6.6f : 7.8f, 1e-4f) << where;
    EXPECT_NEAR(spans[0].Min().z, -1.6f, 1e-4f) << where;
    EXPECT_NEAR(spans[0].Max().z, -0.4f, 1e-4f) << where;
  }
  std::vector<Bounds> own;
  reach.Spans(box, above, true, own);
  EXPECT_TRUE(own.empty());
}

}  // namespace
