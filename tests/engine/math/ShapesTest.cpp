/*
 * Checks rays, axis-aligned boxes and colours against results worked out by hand. Each test builds
 * its own values and shares no state, so order does not matter. Exact equality is used where float
 * arithmetic should give the precise value, and Near where normalizing may round.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/MathExpect.h"
#include "engine/math/Ray.h"

using engine::Bounds;
using engine::Color;
using engine::Ray;
using engine::Vec3;
using mathtest::Near;

namespace {

TEST(RayTest, DirectionIsUnitLength) {
  const Ray ray(Vec3(1, 2, 3), Vec3(0, 0, 5));
  EXPECT_EQ(ray.direction, Vec3::Forward());
  EXPECT_TRUE(Near(ray.GetPoint(4), Vec3(1, 2, 7)));
  // (3, 4, 0) has length 5, so the stored direction is (0.6, 0.8, 0) and ten units along it is (6,
  // 8, 0).
  EXPECT_TRUE(Near(Ray(Vec3::Zero(), Vec3(3, 4, 0)).GetPoint(10), Vec3(6, 8, 0)));
}

TEST(BoundsTest, CornersAndContains) {
  // The second argument is the full size: half of (2, 4, 6) gives extents (1, 2, 3), and centre
  // minus extents puts the minimum at the origin.
  const Bounds box(Vec3(1, 2, 3), Vec3(2, 4, 6));
  EXPECT_EQ(box.extents, Vec3(1, 2, 3));
  EXPECT_EQ(box.Size(), Vec3(2, 4, 6));
  EXPECT_EQ(box.Min(), Vec3(0, 0, 0));
  EXPECT_EQ(box.Max(), Vec3(2, 4, 6));
  // Both extreme corners count as inside, so the bounds are inclusive.
  const std::vector<std::pair<Vec3, bool>> points = {
      {{1, 2, 3}, true}, {{0, 0, 0}, true}, {{2, 4, 6}, true}, {{2.01f, 1, 1}, false}, {{1, -0.1f, 1}, false},
  };
  for (const auto& [point, inside] : points) EXPECT_EQ(box.Contains(point), inside) << point.x << point.y;
}

TEST(BoundsTest, EncapsulateGrowsJustEnough) {
  Bounds box(Vec3::Zero(), Vec3(2, 2, 2));
  box.Encapsulate(Vec3(3, 0, 0));
  EXPECT_EQ(box.Min(), Vec3(-1, -1, -1));
  EXPECT_EQ(box.Max(), Vec3(3, 1, 1));
  box.Encapsulate(Vec3(0, 0, 0));
  EXPECT_EQ(box.Max(), Vec3(3, 1, 1));
  // This box spans 4.5 to 5.5 in y, so its far face, not its centre, sets the new maximum.
  box.Encapsulate(Bounds(Vec3(0, 5, 0), Vec3(1, 1, 1)));
  EXPECT_EQ(box.Min(), Vec3(-1, -1, -1));
  EXPECT_EQ(box.Max(), Vec3(3, 5.5f, 1));
}

TEST(BoundsTest, Intersects) {
  const Bounds box(Vec3::Zero(), Vec3(2, 2, 2));
  const std::vector<std::pair<Bounds, bool>> others = {
      {Bounds(Vec3(1.5f, 0, 0), Vec3(2, 2, 2)), true},  // overlapping
      {Bounds(Vec3(2, 0, 0), Vec3(2, 2, 2)), true},     // touching faces
      {Bounds(Vec3(0, 2.5f, 0), Vec3(2, 2, 2)), false},
      {Bounds(Vec3::Zero(), Vec3(0.5f, 0.5f, 0.5f)), true},  // inside
      {Bounds(Vec3(5, 5, 5), Vec3(20, 1, 1)), false},
  };
  for (const auto& [other, expected] : others) {
    EXPECT_EQ(box.Intersects(other), expected) << other.center.x << ", " << other.center.y;
    EXPECT_EQ(other.Intersects(box), expected);
  }
}

TEST(ColorTest, OpaqueByDefaultAndLerps) {
  EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1);
  EXPECT_EQ(Color::Red().a, 1);
  EXPECT_EQ(Color::Clear().a, 0);
  const Color mid = Color::Lerp(Color::Black(), Color::White(), 0.5f);
  EXPECT_EQ(mid, Color(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::Lerp(Color::Red(), Color::Blue(), 2), Color::Blue());
  // Alpha is interpolated like the other channels, from 0 to 0.25.
  EXPECT_EQ(Color::Lerp(Color::Clear(), Color::Green(), 0.25f), Color(0, 0.25f, 0, 0.25f));
  EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 1, 0.5f), Color(0.5f, 0.25f, 1, 0.5f));
  EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

}  // namespace
