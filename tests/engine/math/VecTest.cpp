/*
 * Pins down the arithmetic, geometry and edge cases of the two, three and four component vectors.
 * Inputs are mostly chosen with whole-number lengths, such as (2, 3, 6) with 7 and (3, 4) with 5,
 * so that expected values can be checked by hand. EXPECT_EQ demands the exact result, while Near
 * and EXPECT_NEAR allow for rounding. The tests share no state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/MathExpect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using mathtest::Near;

namespace {

TEST(Vec3Test, ArithmeticAndExactEquality) {
  const Vec3 a(1, 2, 3);
  const Vec3 b(-4, 0.5f, 2);
  EXPECT_EQ(a + b, Vec3(-3, 2.5f, 5));
  EXPECT_EQ(a - b, Vec3(5, 1.5f, 1));
  EXPECT_EQ(a * 2, Vec3(2, 4, 6));
  EXPECT_EQ(2 * a, Vec3(2, 4, 6));
  EXPECT_EQ(a / 2, Vec3(0.5f, 1, 1.5f));
  EXPECT_EQ(-a, Vec3(-1, -2, -3));
  EXPECT_EQ(Vec3::Scale(a, b), Vec3(-4, 1, 6));
  // Equality has no tolerance wide enough to hide a difference of 0.0001, which is why rounded
  // results go through Near instead.
  EXPECT_NE(a, Vec3(1, 2, 3.0001f));
  Vec3 c = a;
  c += b;
  c *= 2;
  EXPECT_EQ(c, Vec3(-6, 5, 10));
  EXPECT_EQ(Vec3::Min(a, b), Vec3(-4, 0.5f, 2));
  EXPECT_EQ(Vec3::Max(a, b), Vec3(1, 2, 3));
}

TEST(Vec3Test, NamedDirectionsAreLeftHandedYUp) {
  // The three products run through the axes in cyclic order. Swapping the operands of a cross
  // product negates it, so a wrong order in the implementation fails here.
  EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
  EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
  EXPECT_EQ(Vec3::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
  EXPECT_EQ(Vec3::Up() + Vec3::Down(), Vec3::Zero());
  EXPECT_EQ(Vec3::Forward() + Vec3::Back(), Vec3::Zero());
  EXPECT_EQ(Vec3::Right() + Vec3::Left(), Vec3::Zero());
  EXPECT_EQ(Vec3::Right() + Vec3::Up() + Vec3::Forward(), Vec3::One());
}

TEST(Vec3Test, LengthsAndNormalizing) {
  const Vec3 v(2, 3, 6);
  EXPECT_FLOAT_EQ(v.SqrMagnitude(), 49);
  EXPECT_FLOAT_EQ(v.Magnitude(), 7);
  EXPECT_TRUE(Near(v.Normalized(), Vec3(2.0f / 7, 3.0f / 7, 6.0f / 7)));
  // A zero vector has no direction. The result must be zero, not the NaN that dividing by its
  // length would give.
  EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
  EXPECT_FLOAT_EQ(Vec3::Distance(Vec3(1, 1, 1), Vec3(3, 1, 1)), 2);
  EXPECT_FLOAT_EQ(Vec3::Dot(Vec3(1, 2, 3), Vec3(4, -5, 6)), 12);
}

TEST(Vec3Test, LerpClampsTAndLerpUnclampedDoesNot) {
  const Vec3 a(0, 0, 0);
  const Vec3 b(10, -10, 4);
  EXPECT_TRUE(Near(Vec3::Lerp(a, b, 0.5f), Vec3(5, -5, 2)));
  // A factor of 3 is clamped to 1 and -1 to 0, so the endpoints come back exactly, with no
  // rounding left over.
  EXPECT_EQ(Vec3::Lerp(a, b, 3), b);
  EXPECT_EQ(Vec3::Lerp(a, b, -1), a);
  EXPECT_TRUE(Near(Vec3::LerpUnclamped(a, b, 1.5f), Vec3(15, -15, 6)));
}

TEST(Vec3Test, MoveTowardsNeverOvershoots) {
  const Vec3 target(3, -4, 12);
  Vec3 current = Vec3::Zero();
  // The target is 13 units away, so steps of 1.5 arrive on the ninth call. The remaining calls
  // check that an agent already at the target stays there.
  for (int i = 0; i < 20; ++i) {
    const Vec3 next = Vec3::MoveTowards(current, target, 1.5f);
    // The small allowance covers rounding in the subtraction and square root.
    EXPECT_LE(Vec3::Distance(current, next), 1.5f + 1e-5f);
    EXPECT_LE(Vec3::Distance(next, target), Vec3::Distance(current, target));
    current = next;
  }
  EXPECT_EQ(current, target);
  // 6.5 is half the distance of 13, so a single step ends at the midpoint.
  EXPECT_TRUE(Near(Vec3::MoveTowards(Vec3::Zero(), target, 6.5f), target * 0.5f));
}

struct AngleCase {
  Vec3 from;
  Vec3 to;
  float expected;
};

TEST(Vec3Test, AngleIsUnsignedDegrees) {
  // A zero vector gives 0 degrees instead of NaN. In the last case the dot product is 1 and both
  // lengths are sqrt(2), so the cosine is 0.5 and the angle 60.
  const std::vector<AngleCase> cases = {
      {Vec3::Forward(), Vec3::Right(), 90}, {Vec3::Forward(), Vec3::Back(), 180},
      {Vec3(1, 0, 1), Vec3::Right(), 45},   {Vec3(3, 0, 0), Vec3(1, 0, 0), 0},
      {Vec3::Zero(), Vec3::Up(), 0},        {Vec3(1, 1, 0), Vec3(0, 1, 1), 60},
  };
  for (const AngleCase& c : cases) EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.expected, 1e-3f);
  // The cosine of this angle is about 5e-7 below 1, where neighbouring floats are about 6e-8
  // apart. Taking acos of a float that coarse would be off by about 0.001 degrees, far beyond the
  // tolerance here.
  EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3(0, 0.001f, 1)), 0.0572958f, 1e-5f);
}

TEST(Vec3Test, SignedAngleFollowsTheAxis) {
  const std::vector<AngleCase> cases = {
      {Vec3::Forward(), Vec3::Right(), 90},  // positive about up: forward turns to the right
      {Vec3::Forward(), Vec3::Left(), -90},
      {Vec3::Right(), Vec3::Forward(), -90},
      {Vec3::Forward(), Vec3(-2, 0, 2), -45},
      {Vec3::Forward(), Vec3(1, 5, 1), 78.9042f},  // the full 3D angle; only its sign comes from the axis
  };
  for (const AngleCase& c : cases)
    EXPECT_NEAR(Vec3::SignedAngle(c.from, c.to, Vec3::Up()), c.expected, 1e-3f);
  // Reversing the axis flips the sign and leaves the size of the angle alone.
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Down()), -90, 1e-3f);
}

TEST(Vec3Test, ProjectionsAndReflection) {
  const Vec3 v(3, 4, 5);
  EXPECT_TRUE(Near(Vec3::Project(v, Vec3(0, 2, 0)), Vec3(0, 4, 0)));
  // The target need not have unit length: dot(v, n) is 7 and dot(n, n) is 2, so the result is 3.5
  // times (1, 1, 0).
  EXPECT_TRUE(Near(Vec3::Project(v, Vec3(1, 1, 0)), Vec3(3.5f, 3.5f, 0)));
  EXPECT_EQ(Vec3::Project(v, Vec3::Zero()), Vec3::Zero());
  EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, Vec3::Up() * 3), Vec3(3, 0, 5)));
  // A zero normal defines no plane, and the vector comes back unchanged. This fits the zero result
  // of Project above.
  EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, Vec3::Zero()), v));
  EXPECT_TRUE(Near(Vec3::Reflect(Vec3(1, -1, 0), Vec3::Up()), Vec3(1, 1, 0)));
  EXPECT_TRUE(Near(Vec3::Reflect(Vec3(2, 0, 3), Vec3::Left()), Vec3(-2, 0, 3)));
}

TEST(Vec3Test, ClampMagnitudeKeepsDirection) {
  EXPECT_TRUE(Near(Vec3::ClampMagnitude(Vec3(0, 30, 40), 5), Vec3(0, 3, 4)));
  // The length is 3, under the limit of 5, so the vector must not be rescaled at all.
  EXPECT_EQ(Vec3::ClampMagnitude(Vec3(1, 2, 2), 5), Vec3(1, 2, 2));
  EXPECT_EQ(Vec3::ClampMagnitude(Vec3::Zero(), 1), Vec3::Zero());
}

TEST(Vec2Test, OperationsAndAngles) {
  const Vec2 a(3, 4);
  EXPECT_FLOAT_EQ(a.Magnitude(), 5);
  EXPECT_TRUE(Near(a.Normalized(), Vec2(0.6f, 0.8f)));
  EXPECT_EQ(Vec2::Zero().Normalized(), Vec2::Zero());
  EXPECT_EQ(a + Vec2(1, 1), Vec2(4, 5));
  EXPECT_EQ(Vec2::Scale(a, Vec2(2, -1)), Vec2(6, -4));
  EXPECT_FLOAT_EQ(Vec2::Dot(a, Vec2(-4, 3)), 0);
  EXPECT_FLOAT_EQ(Vec2::Distance(a, Vec2::Zero()), 5);
  EXPECT_EQ(Vec2::Min(a, Vec2(5, 1)), Vec2(3, 1));
  EXPECT_EQ(Vec2::Max(a, Vec2(5, 1)), Vec2(5, 4));
  EXPECT_EQ(Vec2::Lerp(Vec2::Zero(), a, 2), a);
  EXPECT_TRUE(Near(Vec2::LerpUnclamped(Vec2::Zero(), a, 2), Vec2(6, 8)));
  EXPECT_EQ(Vec2::MoveTowards(Vec2::Zero(), a, 10), a);
  EXPECT_TRUE(Near(Vec2::MoveTowards(Vec2::Zero(), a, 2.5f), Vec2(1.5f, 2)));
  EXPECT_TRUE(Near(Vec2::ClampMagnitude(a, 1), Vec2(0.6f, 0.8f)));
  EXPECT_TRUE(Near(Vec2::Reflect(Vec2(1, -2), Vec2::Up()), Vec2(1, 2)));

  // In two dimensions counterclockwise is positive, with x to the right and y up.
  EXPECT_NEAR(Vec2::SignedAngle(Vec2::Right(), Vec2::Up()), 90, 1e-4f);
  EXPECT_NEAR(Vec2::SignedAngle(Vec2::Up(), Vec2::Right()), -90, 1e-4f);
  EXPECT_NEAR(Vec2::Angle(Vec2::Up(), Vec2(1, 1)), 45, 1e-4f);
  EXPECT_NEAR(Vec2::Angle(Vec2::Left(), Vec2::Right()), 180, 1e-4f);
  EXPECT_EQ(Vec2::Up() + Vec2::Down() + Vec2::Left() + Vec2::Right(), Vec2::Zero());
}

TEST(Vec4Test, Operations) {
  const Vec4 a(1, 2, 2, 4);
  EXPECT_FLOAT_EQ(a.Magnitude(), 5);
  // The length is sqrt(1 + 4 + 4 + 16) = 5. The x, y and w results are packed into a Vec3 for the
  // comparison, and z is left out.
  EXPECT_TRUE(Near(Vec3(a.Normalized().x, a.Normalized().y, a.Normalized().w), Vec3(0.2f, 0.4f, 0.8f)));
  EXPECT_EQ(Vec4::Zero().Normalized(), Vec4::Zero());
  EXPECT_EQ(Vec4(Vec3(1, 2, 3), 1), Vec4(1, 2, 3, 1));
  EXPECT_EQ(a * 2 - a, a);
  EXPECT_EQ(Vec4::Scale(a, Vec4::One() * 2), a * 2);
  EXPECT_FLOAT_EQ(Vec4::Dot(a, Vec4(1, 1, 1, 1)), 9);
  EXPECT_FLOAT_EQ(Vec4::Distance(a, Vec4::Zero()), 5);
  EXPECT_EQ(Vec4::Lerp(Vec4::Zero(), a, 0.5f), a / 2);
  EXPECT_EQ(Vec4::LerpUnclamped(Vec4::Zero(), a, 2), a * 2);
  EXPECT_EQ(Vec4::MoveTowards(Vec4::Zero(), a, 9), a);
  EXPECT_EQ(Vec4::MoveTowards(Vec4::Zero(), a, 2.5f), a / 2);
  // The dot product 8 over the squared length 4 gives 2, and twice (0, 0, 0, 2) has 4 in w.
  EXPECT_EQ(Vec4::Project(a, Vec4(0, 0, 0, 2)), Vec4(0, 0, 0, 4));
  EXPECT_EQ(Vec4::Min(a, Vec4(0, 3, 0, 5)), Vec4(0, 2, 0, 4));
  EXPECT_EQ(Vec4::Max(a, Vec4(0, 3, 0, 5)), Vec4(1, 3, 2, 5));
}

}  // namespace
