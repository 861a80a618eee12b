/*
 * Checks tweens by stepping a real world in fixed frames and reading the object's transform or a
 * captured variable between steps. Each test starts its tweens, runs part of their duration,
 * compares with a value worked out from the easing curve, then runs to the end or beyond.
 * Completion callbacks count into a local, which shows both missing and repeated calls.
 */
#include "engine/templates/Tweens.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"
#include "engine/math/MathExpect.h"

namespace {

using namespace engine;
using mathtest::Near;
using mathtest::SameRotation;

class TweensTest : public ::testing::Test {
 protected:
  // With the default frame time five frames make half a second, so frame counts read as tenths of
  // a second.
  void Run(int frames, double frameTime = 0.1) {
    for (int i = 0; i < frames; ++i) world.Step(frameTime);
  }

  // world must stay the first member: tweens and object are initialised from it, in order of
  // declaration.
  World world;
  Tweens& tweens = world.Get<Tweens>();
  GameObject& object = world.CreateObject("Crate");
};

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(TweensEaseTest, EasesHitTheirWorkedValues) {
  // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. The
  // last case goes past the end: without a clamp at 1, OutQuad at 1.5 would fall back to 0.75.
  const std::vector<EaseCase> cases = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutQuad, 1.5f, 1.0f},
  };
  for (const EaseCase& c : cases) {
    EXPECT_FLOAT_EQ(Tweens::Evaluate(c.ease, c.t), c.expected) << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST_F(TweensTest, MoveLandsExactlyOnItsEndAndCompletesOnce) {
  const Vec3 end(1.1f, 2.3f, -3.7f);
  int completions = 0;
  tweens.Move(object, end, 1.0f, {.ease = Ease::OutQuad, .onComplete = [&] { ++completions; }});
  Run(5);
  EXPECT_TRUE(Near(object.transform().localPosition(), end * 0.75f));
  Run(5);
  // Compared exactly, not with Near: the last frame has to set the end itself, not a sum of steps
  // that comes close.
  EXPECT_EQ(object.transform().localPosition(), end);
  EXPECT_EQ(completions, 1);
  Run(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, WorldMoveScaleAndRotateReachTheirEnds) {
  GameObject& parent = world.CreateObject("Parent");
  parent.transform().SetPosition(Vec3(10, 0, 0));
  object.transform().SetParent(&parent.transform(), false);
  tweens.Move(object, Vec3(0, 5, 0), 0.5f, {.space = Space::World});
  tweens.Scale(object, Vec3(2, 3, 4), 0.3f);
  tweens.Rotate(object, Quat::Euler(0, 90, 0), 0.7f, {.ease = Ease::InOutQuad});
  // Seven frames cover the longest tween, 0.7 seconds; the two shorter ones end earlier and must
  // hold their ends meanwhile.
  Run(7);
  EXPECT_TRUE(Near(object.transform().position(), Vec3(0, 5, 0)));
  EXPECT_EQ(object.transform().localScale(), Vec3(2, 3, 4));
  EXPECT_TRUE(SameRotation(object.transform().localRotation(), Quat::Euler(0, 90, 0)));
}

TEST_F(TweensTest, FadeWaitsForItsDelayAndStartsFromTheValueThen) {
  float alpha = 1;
  tweens.Fade(
      object, [&] { return alpha; }, [&](float a) { alpha = a; }, 0, 0.5f, {.delay = 0.5f});
  Run(3);
  EXPECT_EQ(alpha, 1);
  alpha = 0.5f;  // changed during the delay: the fade starts from here
  Run(2);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  Run(3);
  // Three frames after the delay the fade is 0.3 / 0.5 = 60% done, so 40% of the 0.5 it started
  // from is left: 0.2.
  EXPECT_NEAR(alpha, 0.2f, 1e-5f);
  Run(2);
  EXPECT_EQ(alpha, 0);
}

TEST_F(TweensTest, CancelledOrOrphanedTweensStopWithoutCompleting) {
  GameObject& other = world.CreateObject("Other");
  int completions = 0;
  const Tweens::TweenId moving =
      tweens.Move(object, Vec3(1, 0, 0), 1, {.onComplete = [&] { ++completions; }});
  tweens.Scale(object, Vec3(2, 2, 2), 1, {.onComplete = [&] { ++completions; }});
  tweens.Move(other, Vec3(1, 0, 0), 1, {.onComplete = [&] { ++completions; }});
  Run(3);
  // Cancelling by object ends both its move and its scale, while the tween on other ends because
  // its object is destroyed.
  tweens.Cancel(object);
  world.Destroy(other);
  const Vec3 stopped = object.transform().localPosition();
  Run(10);
  EXPECT_EQ(object.transform().localPosition(), stopped);
  EXPECT_FALSE(tweens.IsRunning(moving));
  EXPECT_EQ(completions, 0);
}

}  // namespace
