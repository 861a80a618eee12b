/*
 * Checks quaternion rotations against known directions, against each other and by round trips
 * through Euler angles. The early cases fix the conventions the rest builds on: angles in degrees,
 * forward along +z, up along +y, roll applied first, then pitch, then yaw, and products applying
 * their right-hand side first. Rotations are compared with SameRotation, because q and -q turn
 * alike and several Euler triples can describe one rotation. Degenerate input, such as zero
 * directions, opposite directions and straight-down pitch, has cases of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/MathExpect.h"
#include "engine/math/Quat.h"

using engine::Quat;
using engine::Vec3;
using mathtest::Near;
using mathtest::SameAngle;
using mathtest::SameRotation;

namespace {

struct RotatedVector {
  Vec3 euler;
  Vec3 input;
  Vec3 expected;
};

TEST(QuatTest, EulerRotatesVectorsByWorkedValues) {
  // The Euler components are pitch, yaw and roll about x, y and z. In the last row, pitching (0,
  // 0, 2) by 30 degrees gives y = -2 * sin 30 = -1 and z = 2 * cos 30 = 1.732.
  const std::vector<RotatedVector> cases = {
      {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},  // positive yaw turns forward to the right
      {{0, -90, 0}, Vec3::Forward(), Vec3::Left()},
      {{0, 180, 0}, Vec3::Forward(), Vec3::Back()},
      {{0, 90, 0}, Vec3::Right(), Vec3::Back()},
      {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},  // positive pitch looks down
      {{-90, 0, 0}, Vec3::Forward(), Vec3::Up()},
      {{90, 0, 0}, Vec3::Up(), Vec3::Forward()},
      {{0, 0, 90}, Vec3::Right(), Vec3::Up()},  // positive roll lifts the right side
      {{0, 0, 90}, Vec3::Up(), Vec3::Left()},
      {{0, 0, 0}, Vec3(1, 2, 3), Vec3(1, 2, 3)},
      // Roll first, then pitch, then yaw: right -> up -> forward -> right.
      {{90, 90, 90}, Vec3::Right(), Vec3::Right()},
      {{90, 90, 0}, Vec3::Forward(), Vec3::Down()},
      {{30, 0, 0}, Vec3(0, 0, 2), Vec3(0, -1, 1.7320508f)},
  };
  for (const RotatedVector& c : cases) {
    EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.input, c.expected))
        << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
  }
}

TEST(QuatTest, AngleAxisAboutUpTurnsForwardToRight) {
  EXPECT_TRUE(Near(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), Vec3::Right()));
  // The axis need not have unit length, since five times right turns by the same 90 degrees.
  EXPECT_TRUE(Near(Quat::AngleAxis(90, Vec3::Right() * 5.0f) * Vec3::Forward(), Vec3::Down()));
  // Turning backwards about an axis is the same as turning forwards about its opposite.
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(-30, Vec3::Up()), Quat::AngleAxis(30, Vec3::Down())));
  // A zero axis has no direction to turn about and gives no rotation, whatever the angle.
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity()));
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
  const Quat yaw = Quat::AngleAxis(45, Vec3::Up());
  const Quat pitch = Quat::AngleAxis(30, Vec3::Right());
  const Quat roll = Quat::AngleAxis(60, Vec3::Forward());
  const Quat euler = Quat::Euler(30, 45, 60);
  EXPECT_TRUE(SameRotation(euler, yaw * pitch * roll));
  // The reversed order must differ by more than a whole degree, which shows that the chosen angles
  // can tell the two orders apart.
  EXPECT_FALSE(SameRotation(euler, roll * pitch * yaw, 1.0f));

  const Vec3 v(0.3f, -1.2f, 2.5f);
  // The same order spelled out on a vector: the innermost factor, roll, acts first.
  EXPECT_TRUE(Near(euler * v, yaw * (pitch * (roll * v))));
}

TEST(QuatTest, CompositionAppliesTheRightHandSideFirst) {
  const Quat a = Quat::Euler(10, 70, -20);
  const Quat b = Quat::Euler(-35, 5, 80);
  const Vec3 v(1.5f, 0.5f, -2.0f);
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
}

struct EulerReadBack {
  Vec3 input;
  Vec3 expected;
};

TEST(QuatTest, EulerAnglesReadBackInZeroTo360) {
  // Each angle is read back in 0 up to but not including 360, so -10 returns as 350 and 735 as 15.
  // A pitch of 100 becomes 180 - 100 = 80 with yaw and roll turned by 180. Straight down, yaw and
  // roll share an axis and only their difference survives, 30 - 20 = 10; straight up it is their
  // sum, 30 + 20 = 50.
  const std::vector<EulerReadBack> cases = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -45}, {0, 0, 315}},
      {{45, 200, -30}, {45, 200, 330}},
      {{-80, 720 + 15, 359}, {280, 15, 359}},
      {{89, 10, 20}, {89, 10, 20}},
      // Pitch past straight down is the same as a smaller pitch facing the other way.
      {{100, 0, 0}, {80, 180, 180}},
      // Straight down or up: the roll folds into the yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const EulerReadBack& c : cases) {
    const Vec3 angles = Quat::Euler(c.input).EulerAngles();
    // The components are compared without wrapping, so an angle that came back just under 360
    // would not match an expected 0.
    EXPECT_TRUE(Near(angles, c.expected, 2e-3f))
        << "Euler(" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")";
  }
}

TEST(QuatTest, EulerAnglesRoundTripOverAGrid) {
  // The steps are exact in binary, so each loop reaches its end value, and the pitch also lands
  // exactly on -90 and 90, where yaw and roll can't be told apart.
  for (float x = -180; x <= 180; x += 22.5f) {
    for (float y = -360; y <= 360; y += 45) {
      for (float z = -180; z <= 180; z += 30) {
        const Quat q = Quat::Euler(x, y, z);
        const Vec3 angles = q.EulerAngles();
        for (float a : {angles.x, angles.y, angles.z}) {
          EXPECT_GE(a, 0.0f);
          EXPECT_LT(a, 360.0f);
        }
        // The angles themselves may differ from x, y and z, since other triples give the same
        // rotation, so only the rotations are compared.
        EXPECT_TRUE(SameRotation(Quat::Euler(angles), q, 0.02f)) << x << ", " << y << ", " << z;
      }
    }
  }
}

TEST(QuatTest, EulerAnglesNearStraightDownKeepTheRotation) {
  // Close to vertical the yaw and roll axes almost line up and small errors grow. These pitches
  // sit just before, on and just past that point, and the tolerance is wider to match.
  for (float x : {89.9f, 89.99f, 90.0f, 90.01f, 269.99f}) {
    const Quat q = Quat::Euler(x, 40, 25);
    EXPECT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q, 0.05f)) << x;
  }
}

TEST(QuatTest, LookRotationTowardsRightHasYaw90) {
  const Quat q = Quat::LookRotation(Vec3::Right());
  EXPECT_TRUE(Near(q.EulerAngles(), Vec3(0, 90, 0), 1e-3f));
  EXPECT_TRUE(SameRotation(q, Quat::Euler(0, 90, 0)));
}

TEST(QuatTest, LookRotationPointsForwardAndKeepsUpUp) {
  const std::vector<Vec3> directions = {Vec3(1, 0, 1), Vec3(-3, 2, -1), Vec3(0, -1, 0.2f), Vec3::Back()};
  for (const Vec3& direction : directions) {
    const Quat q = Quat::LookRotation(direction);
    // The direction's length must not matter, so the result is held against the normalized
    // direction.
    EXPECT_TRUE(Near(q * Vec3::Forward(), direction.Normalized()));
    // No roll: the local right stays level and the local up leans towards world up.
    EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-5f);
    EXPECT_GT((q * Vec3::Up()).y, 0.0f);
  }
  // The second argument only picks the roll: here the local up has to point to the world's right.
  const Quat rolled = Quat::LookRotation(Vec3::Forward(), Vec3::Right());
  EXPECT_TRUE(Near(rolled * Vec3::Up(), Vec3::Right()));
  // The up hint need not be at right angles to the direction. The part of (0, 3, 1) along forward
  // is dropped, which leaves plain up.
  EXPECT_TRUE(Near(Quat::LookRotation(Vec3(0, 0, 2), Vec3(0, 3, 1)) * Vec3::Up(), Vec3::Up()));
}

TEST(QuatTest, LookRotationEdgeCases) {
  // A zero direction gives no facing, so the result is no rotation.
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Zero()), Quat::Identity()));
  // Looking straight along up still faces the asked direction.
  EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up()));
  // Here the direction is parallel to the up hint, which leaves the roll undefined, so only the
  // forward direction is checked.
  EXPECT_TRUE(Near(Quat::LookRotation(Vec3(0, -2, 0)) * Vec3::Forward(), Vec3::Down()));
}

TEST(QuatTest, FromToRotationTurnsOneDirectionIntoTheOther) {
  // Opposite directions have no unique turning axis, so any one at right angles to them will do.
  // The last pair differs only in length and needs no turn.
  const std::vector<std::pair<Vec3, Vec3>> cases = {
      {Vec3::Forward(), Vec3::Right()}, {Vec3(1, 2, 3), Vec3(-2, 0.5f, 1)}, {Vec3::Up(), Vec3::Down()},
      {Vec3::Right(), Vec3::Left()},    {Vec3(1, 1, 0), Vec3(2, 2, 0)},
  };
  for (const auto& [from, to] : cases) {
    const Quat q = Quat::FromToRotation(from, to);
    EXPECT_TRUE(Near(q * from.Normalized(), to.Normalized()));
    // An added twist about the target direction would still map from onto to, but with a larger
    // angle. Matching the angle between the vectors proves the turn is the shortest.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(from, to), 1e-2f);
  }
  EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Forward(), Vec3::Right()), Quat::Euler(0, 90, 0)));
  // A zero vector has no direction to turn from, so the result is no rotation.
  EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Zero(), Vec3::Right()), Quat::Identity()));
}

TEST(QuatTest, InverseUndoesTheRotation) {
  const Quat q = Quat::Euler(25, -130, 75);
  const Vec3 v(2, -1, 0.5f);
  EXPECT_TRUE(Near(Quat::Inverse(q) * (q * v), v));
  EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::Identity()));
  // Not unit length: still the inverse of the product.
  const Quat scaled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
  // Doubling the quaternion makes its squared length 4. Multiplying by the conjugate alone would
  // give w = 4, so the inverse has to divide by the squared length.
  const Quat product = scaled * Quat::Inverse(scaled);
  EXPECT_TRUE(Near(Vec3(product.x, product.y, product.z), Vec3::Zero()));
  EXPECT_NEAR(product.w, 1.0f, 1e-5f);
}

TEST(QuatTest, NormalizedHasUnitLength) {
  const Quat q = Quat(1, 2, 3, 4).Normalized();
  EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-6f);
  // All parts are scaled by the same factor, so the ratio 4 / 1 survives.
  EXPECT_NEAR(q.w / q.x, 4.0f, 1e-5f);
  EXPECT_TRUE(SameRotation(Quat(0, 0, 0, 0).Normalized(), Quat::Identity()));
}

TEST(QuatTest, AngleBetweenRotations) {
  const Quat yaw90 = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), yaw90), 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(yaw90, Quat::Identity()), 90.0f, 1e-3f);
  // 10 and 350 degrees are 20 apart the short way, not 340.
  EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0)), 20.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 180, 0)), 180.0f, 1e-3f);
  // At 0.05 degrees the cosine of the half angle is so close to 1 that a float can barely tell
  // them apart, so an arccosine in single precision would miss this value.
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 0.05f, 0)), 0.05f, 1e-4f);
  // q and -q are the same rotation.
  const Quat q = Quat::Euler(20, 30, 40);
  EXPECT_NEAR(Quat::Angle(q, Quat(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
}

TEST(QuatTest, SlerpMidpointOfQuarterTurnIsEighthTurn) {
  const Quat yaw90 = Quat::Euler(0, 90, 0);
  const Quat half = Quat::Slerp(Quat::Identity(), yaw90, 0.5f);
  EXPECT_TRUE(SameRotation(half, Quat::Euler(0, 45, 0)));
  EXPECT_NEAR(half.EulerAngles().y, 45.0f, 1e-3f);
  EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), yaw90, 0.25f), Quat::Euler(0, 22.5f, 0)));
  // Lerp is compared only at the midpoint, where by symmetry a straight blend and a slerp agree.
  // Elsewhere they can differ.
  EXPECT_TRUE(SameRotation(Quat::Lerp(Quat::Identity(), yaw90, 0.5f), Quat::Euler(0, 45, 0)));
}

TEST(QuatTest, SlerpClampsTAndTakesTheShortWay) {
  const Quat a = Quat::Euler(0, 10, 0);
  const Quat b = Quat::Euler(0, 350, 0);
  // The same rotation as b with the opposite sign. Blending towards it unadjusted would go the
  // long way round.
  const Quat negatedB(-b.x, -b.y, -b.z, -b.w);
  // Arguments past 0..1 stop at the ends, whereas SlerpUnclamped below carries on: twice 30
  // degrees is 60.
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1.0f), a));
  EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 3.0f), b));
  // 10 -> 350 the short way passes 0, not 180, whichever sign b is stored with.
  for (const Quat& end : {b, negatedB}) {
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, end, 0.5f), Quat::Identity()));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, end, 0.5f), Quat::Identity()));
  }
  EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(Quat::Identity(), Quat::Euler(0, 30, 0), 2.0f),
                           Quat::Euler(0, 60, 0)));
}

TEST(QuatTest, RotateTowardsCapsAtMaxDegreesAndReachesExactly) {
  const Quat from = Quat::Identity();
  const Quat to = Quat::Euler(30, 80, 0);
  const float total = Quat::Angle(from, to);

  const Quat step = Quat::RotateTowards(from, to, 20);
  EXPECT_NEAR(Quat::Angle(from, step), 20.0f, 1e-2f);
  // Being 20 degrees nearer as well as 20 degrees from the start shows that the step lies on the
  // direct path and not off to one side.
  EXPECT_NEAR(Quat::Angle(step, to), total - 20.0f, 1e-2f);

  Quat current = from;
  int steps = 0;
  // Compares the raw components, so the last step must return the target itself, sign included,
  // and not merely something close. The cap ends the loop if that never happens.
  while (!(current.x == to.x && current.y == to.y && current.z == to.z && current.w == to.w) && steps < 100) {
    const Quat next = Quat::RotateTowards(current, to, 20);
    EXPECT_LE(Quat::Angle(current, next), 20.0f + 1e-2f);
    current = next;
    ++steps;
  }
  // The whole turn is about 84.5 degrees, so four full steps of 20 and a short fifth one.
  EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 20.0f)));
  // Starting on the target leaves nothing to turn, and the result must remain there.
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(to, to, 5), to));
}

}  // namespace
