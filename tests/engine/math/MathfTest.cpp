/*
 * Checks the scalar math helpers with small tables of worked values and, for the functions that
 * move a value over time, with simulated frames. The tables pin down edge cases such as clamping,
 * negative input, equal bounds and angles exactly half a turn apart. The loops check that movement
 * never overshoots, respects its limits and arrives. SmoothDamp keeps its state in a velocity that
 * the caller owns and hands back on every call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/MathExpect.h"
#include "engine/math/Mathf.h"

using engine::Mathf;
using mathtest::SameAngle;

namespace {

struct ThreeArgs {
  float a;
  float b;
  // Unused, and set to 0, in the tables for functions of two arguments.
  float c;
  float expected;
};

TEST(MathfTest, ClampAndInterpolation) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp(2, 0, 3), 2);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0);

  const std::vector<ThreeArgs> lerps = {
      {0, 10, 0.25f, 2.5f}, {0, 10, 2, 10}, {0, 10, -1, 0}, {5, -5, 0.5f, 0}};
  for (const ThreeArgs& c : lerps) EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.c), c.expected);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, -1), -10);

  const std::vector<ThreeArgs> inverse = {
      {0, 10, 2.5f, 0.25f}, {10, 0, 2.5f, 0.75f}, {0, 10, 20, 1}, {0, 10, -3, 0}, {4, 4, 4, 0}};
  for (const ThreeArgs& c : inverse) EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.c), c.expected);
}

TEST(MathfTest, RepeatAndPingPong) {
  const std::vector<ThreeArgs> repeats = {
      {7.5f, 5, 0, 2.5f}, {-1, 5, 0, 4}, {10, 5, 0, 0}, {-370, 360, 0, 350}};
  for (const ThreeArgs& c : repeats) EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a;
  // The value runs up to the length and back down: 4 with length 3 is one past the top, so 2, and
  // 7 is one into the next cycle.
  const std::vector<ThreeArgs> pings = {{0, 3, 0, 0}, {2, 3, 0, 2}, {4, 3, 0, 2}, {6, 3, 0, 0}, {7, 3, 0, 1}};
  for (const ThreeArgs& c : pings) EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a;
}

TEST(MathfTest, DeltaAngleIsTheShortSignedDifference) {
  // Results lie above -180 and go up to 180, so both half turns give +180, while 181 is shorter
  // the other way at -179.
  const std::vector<ThreeArgs> cases = {
      {10, 350, 0, -20}, {350, 10, 0, 20}, {0, 180, 0, 180}, {0, -180, 0, 180},
      {0, 181, 0, -179}, {720, 30, 0, 30}, {-45, 45, 0, 90}, {90, 90, 0, 0},
  };
  for (const ThreeArgs& c : cases)
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;
}

TEST(MathfTest, LerpAngleGoesTheShortWay) {
  EXPECT_TRUE(SameAngle(Mathf::LerpAngle(359, 1, 0.5f), 0));
  EXPECT_NEAR(Mathf::LerpAngle(359, 1, 0.5f), 360.0f, 1e-3f);  // continuous, not wrapped
  EXPECT_TRUE(SameAngle(Mathf::LerpAngle(10, 350, 0.25f), 5));
  EXPECT_TRUE(SameAngle(Mathf::LerpAngle(0, 90, 2), 90));
  // From 20 to 201 is 181 degrees, so the short way is -179. Half of that from 20 is -69.5, the
  // same angle as 290.5.
  EXPECT_TRUE(SameAngle(Mathf::LerpAngle(20, 201, 0.5f), 290.5f));
  // Exactly half a turn apart: DeltaAngle gives +180, so it goes the positive way.
  EXPECT_TRUE(SameAngle(Mathf::LerpAngle(20, 200, 0.5f), 110));
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
  for (float target : {10.0f, -7.3f, 0.0f}) {
    float current = 1.0f;
    // The farthest target is 9 away, which takes 13 steps of 0.7, so 50 leave plenty to spare.
    for (int i = 0; i < 50; ++i) {
      const float next = Mathf::MoveTowards(current, target, 0.7f);
      EXPECT_LE(std::fabs(next - current), 0.7f + 1e-6f);
      EXPECT_LE(std::fabs(target - next), std::fabs(target - current));
      current = next;
    }
    // Exact equality holds because the last step returns the target itself instead of adding a
    // remainder.
    EXPECT_EQ(current, target);
  }
  EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1);
}

TEST(MathfTest, MoveTowardsAngleCrossesZeroTheShortWay) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
  float current = 350;
  int steps = 0;
  // 20 degrees at 5 a step take four steps. The result must land on 10 itself and not on 370, and
  // the cap ends the loop if it never does.
  while (current != 10 && steps < 10) {
    current = Mathf::MoveTowardsAngle(current, 10, 5);
    ++steps;
  }
  EXPECT_EQ(current, 10);
  EXPECT_EQ(steps, 4);
}

TEST(MathfTest, SignAndApproximately) {
  EXPECT_EQ(Mathf::Sign(3), 1);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1);
  // Zero counts as positive, so the sign is never 0.
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  // The tolerance grows with the size of the values: 0.5 apart passes at a million, while 0.001
  // apart fails at 1.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-3f));
}

TEST(MathfTest, DegreeRadianConstants) {
  EXPECT_FLOAT_EQ(180.0f * Mathf::DEG2RAD, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::PI * Mathf::RAD2DEG, 180.0f);
}

// Steps SmoothDamp at 60 frames a second for the given time.
float RunSmoothDamp(float from, float to, float& velocity, float smoothTime, float maxSpeed, float seconds,
                    float* largestStep = nullptr) {
  const float dt = 1.0f / 60.0f;
  float current = from;
  // Rounding matters: 0.5 s divided by a float 1/60 may land just under 30, and plain truncation
  // would then drop a frame.
  for (int frame = 0; frame < static_cast<int>(std::lround(seconds / dt)); ++frame) {
    const float next = Mathf::SmoothDamp(current, to, velocity, smoothTime, maxSpeed, dt);
    // Only ever raises the caller's value, so it must be set before the call.
    if (largestStep) *largestStep = std::fmax(*largestStep, std::fabs(next - current));
    current = next;
  }
  return current;
}

TEST(MathfTest, SmoothDampFollowsTheCriticallyDampedCurve) {
  // From rest, a critically damped spring with omega = 2 / smoothTime keeps (1 + 2) e^-2 of the gap
  // after smoothTime.
  float velocity = 0;
  const float after = RunSmoothDamp(0, 10, velocity, 0.5f, Mathf::INF, 0.5f);
  // 10 * 3 * e^-2 is about 4.06, so the value should have reached about 5.94.
  EXPECT_NEAR(10 - after, 10 * 3 * std::exp(-2.0f), 0.05f);
  EXPECT_GT(velocity, 0);
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershoot) {
  for (float target : {10.0f, -4.0f}) {
    float velocity = 0;
    float current = 0;
    const float dt = 1.0f / 60.0f;
    // 600 frames are 10 s, more than thirty times the smooth time, enough for both the value and
    // the velocity to settle.
    for (int frame = 0; frame < 600; ++frame) {
      current = Mathf::SmoothDamp(current, target, velocity, 0.3f, Mathf::INF, dt);
      // Multiplying by the target's sign lets one check serve both directions: on the way to -4, a
      // value of -3.9 becomes 3.9 and must not exceed 4.
      EXPECT_LE(current * Mathf::Sign(target), std::fabs(target));
    }
    EXPECT_NEAR(current, target, 1e-3f);
    EXPECT_NEAR(velocity, 0, 1e-2f);
  }
}

TEST(MathfTest, SmoothDampRespectsMaxSpeedAndZeroDeltaTime) {
  float velocity = 0;
  float largestStep = 0;
  RunSmoothDamp(0, 100, velocity, 0.2f, 5, 2, &largestStep);
  // 5 units a second at 60 frames a second allow at most about 0.083 units a frame.
  EXPECT_LE(largestStep, 5.0f / 60.0f + 1e-4f);

  velocity = 3;
  // A frame of zero length must change neither the value nor the velocity, so the step may not
  // divide by the delta time unguarded.
  EXPECT_EQ(Mathf::SmoothDamp(1, 5, velocity, 0.3f, Mathf::INF, 0), 1);
  EXPECT_EQ(velocity, 3);
}

}  // namespace
