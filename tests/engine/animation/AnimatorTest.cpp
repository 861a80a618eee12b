/*
 * Drives an Animator through small JSON controllers and checks which state each layer is in, how
 * far its clip has played and how poses are weighted. The tests build an AnimatedObject around a
 * controller text, change parameters or call Play and CrossFade, advance the world frame by frame
 * with Steps, and read the result from GetCurrentState or Pose. The expected numbers rest on a
 * frame of 0.02 s, so ten steps play 0.2 s of a clip at normal speed. Conditions, refused calls
 * and playback speeds are tables run through parameterized tests.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "AnimationTestSupport.h"

namespace {

using animtest::AnimatedObject;
using animtest::OneLayer;
using engine::Animator;

// List elements without the enclosing brackets, one parameter of each type. No defaults are given,
// and tests rely on the starting values: Flag false and Level 0.
const std::string PARAMETERS = R"({"name": "Flag", "type": "bool"}, {"name": "Count", "type": "int"},
                                  {"name": "Level", "type": "float"}, {"name": "Go", "type": "trigger"})";
// Both clips last 1 s, so normalizedTime equals the seconds played, and both loop, so a test can
// run for many frames without a clip coming to rest at its end.
const std::string IDLE_AND_TARGET = R"({"name": "Idle", "length": 1, "loop": true},
                                       {"name": "Target", "length": 1, "loop": true})";

// One row of the condition table. Both functions act on the same animator, miss first, so hit may
// build on what miss has set.
struct ConditionCase {
  const char* name;
  // JSON objects that go between the brackets of the "conditions" list; a row may hold several,
  // separated by commas.
  std::string condition;
  std::function<void(Animator&)> miss;  // leaves the condition false
  std::function<void(Animator&)> hit;   // makes it true
};

// GoogleTest finds this overload by argument type and prints the row's name in its messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.name;
}

// Carries no state of its own; it only links the test body to the table of rows instantiated for
// it.
class TransitionCondition : public ::testing::TestWithParam<ConditionCase> {};

// Three frames with the condition false show that the transition doesn't fire early; a single
// frame after hit shows that there is no delay. The transition has no duration, so Target is the
// current state at once.
TEST_P(TransitionCondition, IsTakenOnTheFrameItHoldsAndNotBefore) {
  AnimatedObject rooster(
      OneLayer(PARAMETERS, "Idle", IDLE_AND_TARGET,
               R"({"from": "Idle", "to": "Target", "conditions": [)" + GetParam().condition + "]}"));
  GetParam().miss(rooster.animator);
  rooster.Steps(3);
  EXPECT_EQ(rooster.animator.GetCurrentState("Base").name, "Idle");
  GetParam().hit(rooster.animator);
  rooster.Steps(1);
  EXPECT_EQ(rooster.animator.GetCurrentState("Base").name, "Target");
  // The frame that takes the transition doesn't also advance the new clip. If it did, this would
  // read 0.02.
  EXPECT_FLOAT_EQ(rooster.animator.GetCurrentState("Base").normalizedTime,
                  0.0f);  // plays from the next frame
}

// The rows for greater and less use the limit itself as the miss, which pins both comparisons as
// strict: Count 2 fails "greater than 2" and 3 passes. FloatEquals misses with 2.5, which a
// comparison cut down to whole numbers would accept as 2. In AllConditionsMustHold, miss makes
// only the Flag condition true while Level is still 0; hit then raises Level to 2 and leaves Flag
// set. The last argument turns each row's name into the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransitionCondition,
    ::testing::Values(ConditionCase{"BoolEquals", R"({"parameter": "Flag", "equals": true})",
                                    [](Animator& a) { a.SetBool("Flag", false); },
                                    [](Animator& a) { a.SetBool("Flag", true); }},
                      ConditionCase{"IntGreater", R"({"parameter": "Count", "greater": 2})",
                                    [](Animator& a) { a.SetInteger("Count", 2); },
                                    [](Animator& a) { a.SetInteger("Count", 3); }},
                      ConditionCase{"IntLess", R"({"parameter": "Count", "less": 0})",
                                    [](Animator& a) { a.SetInteger("Count", 0); },
                                    [](Animator& a) { a.SetInteger("Count", -1); }},
                      ConditionCase{"IntEquals", R"({"parameter": "Count", "equals": 5})",
                                    [](Animator& a) { a.SetInteger("Count", 4); },
                                    [](Animator& a) { a.SetInteger("Count", 5); }},
                      ConditionCase{"FloatGreater", R"({"parameter": "Level", "greater": 0.5})",
                                    [](Animator& a) { a.SetFloat("Level", 0.5f); },
                                    [](Animator& a) { a.SetFloat("Level", 0.51f); }},
                      ConditionCase{"FloatLess", R"({"parameter": "Level", "less": 0.5})",
                                    [](Animator& a) { a.SetFloat("Level", 0.5f); },
                                    [](Animator& a) { a.SetFloat("Level", 0.49f); }},
                      ConditionCase{"FloatEquals", R"({"parameter": "Level", "equals": 2})",
                                    [](Animator& a) { a.SetFloat("Level", 2.5f); },
                                    [](Animator& a) { a.SetFloat("Level", 2.0f); }},
                      ConditionCase{"TriggerSet", R"({"parameter": "Go"})",
                                    [](Animator& a) {
                                      // Set and reset happen before any frame runs, so no update
                                      // sees the trigger as set.
                                      a.SetTrigger("Go");
                                      a.ResetTrigger("Go");
                                    },
                                    [](Animator& a) { a.SetTrigger("Go"); }},
                      ConditionCase{
                          "AllConditionsMustHold",
                          R"({"parameter": "Flag", "equals": true}, {"parameter": "Level", "greater": 1})",
                          [](Animator& a) { a.SetBool("Flag", true); },
                          [](Animator& a) { a.SetFloat("Level", 2.0f); }}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

// Records the frame number of every entry into Target, so that one list shows both when the
// trigger was used and how many times.
TEST(Animator, TriggerIsConsumedByTheTransitionThatUsesIt) {
  // Target is a short clip that returns to Idle at its end; only Idle listens to the trigger.
  AnimatedObject rooster(OneLayer(
      PARAMETERS, "Idle", R"({"name": "Idle", "length": 1, "loop": true}, {"name": "Target", "length": 0.1})",
      R"({"from": "Idle", "to": "Target", "conditions": [{"parameter": "Go"}]},
                                     {"from": "Target", "to": "Idle", "exitTime": 1})"));
  Animator& animator = rooster.animator;
  std::vector<uint64_t> targetEntered;
  std::string previous = "Idle";
  // Steps one frame at a time, because stepping several at once would hide a visit that begins and
  // ends in between. It keeps previous across calls, so an entry is counted once even when a visit
  // spans two runs.
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      rooster.Steps(1);
      const std::string now = animator.GetCurrentState("Base").name;
      // Only the change into Target counts; the frames spent there leave the list alone.
      if (now == "Target" && previous != "Target") targetEntered.push_back(rooster.world.time().frameCount);
      previous = now;
    }
  };

  animator.SetTrigger("Go");
  run(2);
  EXPECT_EQ(targetEntered, (std::vector<uint64_t>{1}));
  // Set while in Target, where nothing uses it: it waits, and is taken once back in Idle.
  animator.SetTrigger("Go");
  // Runs to frame 32, well past the second visit. If that transition left the trigger set, Target
  // would be left at frame 12 and entered again at 13, and the list would have a third number.
  run(30);
  // Frame 1 enters Target; it plays frames 2..6 and returns at 6; Idle takes the waiting trigger at 7.
  EXPECT_EQ(targetEntered, (std::vector<uint64_t>{1, 7}));
}

TEST(Animator, CrossFadeHandsTheWeightOverDuringItsDuration) {
  AnimatedObject rooster(OneLayer("", "A", R"({"name": "A", "length": 1, "loop": true},
                                             {"name": "B", "length": 1, "loop": true})"));
  Animator& animator = rooster.animator;
  rooster.Steps(10);  // A at 0.2
  animator.CrossFade("Base.B", 0.1f);
  // CrossFade takes effect at the call, before any frame: B is already the current state and A is
  // the one fading out.
  EXPECT_TRUE(animator.IsInTransition("Base"));
  EXPECT_EQ(animator.GetCurrentState("Base").name, "B");
  for (int frame = 1; frame <= 5; ++frame) {
    rooster.Steps(1);
    const auto pose = animator.Pose();
    ASSERT_EQ(pose.size(), 1u);
    EXPECT_EQ(pose[0].current.state, "B");
    EXPECT_NEAR(pose[0].current.phase, 0.02f * frame, 1e-5f);
    // Frames 1 to 4 lie inside the fade. On frame 5 the full 0.1 s has passed, so the old state
    // must be gone from the pose rather than stay with weight 0.
    if (frame < 5) {
      EXPECT_TRUE(animator.IsInTransition("Base")) << frame;
      // An ASSERT, because the lines below read through fading and must not run when it is empty.
      ASSERT_TRUE(pose[0].fading) << frame;
      EXPECT_EQ(pose[0].fading->state, "A");
      EXPECT_NEAR(pose[0].fading->phase, 0.2f + 0.02f * frame, 1e-5f);  // the old state keeps moving
      EXPECT_NEAR(pose[0].current.weight, 0.2f * frame, 1e-5f);
      EXPECT_NEAR(pose[0].fading->weight, 1.0f - 0.2f * frame, 1e-5f);
    } else {
      EXPECT_FALSE(animator.IsInTransition("Base"));
      EXPECT_FALSE(pose[0].fading);
      EXPECT_FLOAT_EQ(pose[0].current.weight, 1.0f);
    }
  }
}

// The way back to Idle has no duration and its condition comes true in the middle of the fade.
// Frame 1 starts the fade and frames 2 to 6 play its 0.1 s.
TEST(Animator, TransitionDurationCrossFadesAndBlocksFurtherTransitions) {
  AnimatedObject rooster(OneLayer(PARAMETERS, "Idle", IDLE_AND_TARGET,
                                  R"({"from": "Idle", "to": "Target", "duration": 0.1,
                                      "conditions": [{"parameter": "Flag", "equals": true}]},
                                     {"from": "Target", "to": "Idle", "conditions": [{"parameter": "Flag", "equals": false}]})"));
  Animator& animator = rooster.animator;
  animator.SetBool("Flag", true);
  rooster.Steps(1);
  EXPECT_TRUE(animator.IsInTransition("Base"));
  animator.SetBool("Flag", false);  // Target -> Idle holds, but waits for the fade to end
  rooster.Steps(4);
  EXPECT_EQ(animator.GetCurrentState("Base").name, "Target");
  // The frame that ends the fade also takes the waiting transition. Both checks hold after this
  // one step, since the transition to Idle starts no fade of its own.
  rooster.Steps(1);
  EXPECT_FALSE(animator.IsInTransition("Base"));
  EXPECT_EQ(animator.GetCurrentState("Base").name, "Idle");
}

// An exitTime of 1 on a looping clip means the end of every cycle, not only the first. The end at
// 0.3 s passes while Flag is still true, so the next chance to leave is at 0.6 s.
TEST(Animator, LoopingExitTimeIsReachedOncePerLoop) {
  // Leaves Loop at the end of a cycle once Flag is cleared, never in the middle of one.
  AnimatedObject rooster(OneLayer(PARAMETERS, "Loop", R"({"name": "Loop", "length": 0.3, "loop": true},
                                                        {"name": "Idle", "length": 1, "loop": true})",
                                  R"({"from": "Loop", "to": "Idle", "exitTime": 1,
                                      "conditions": [{"parameter": "Flag", "equals": false}]})"));
  Animator& animator = rooster.animator;
  animator.SetBool("Flag", true);
  rooster.Steps(20);  // second loop, at 0.4 s
  animator.SetBool("Flag", false);
  rooster.Steps(9);  // 0.58 s
  EXPECT_EQ(animator.GetCurrentState("Base").name, "Loop");
  // For a looping clip normalizedTime keeps counting past 1: 0.58 / 0.3 is about 1.93, which is
  // one whole loop and 93 % of the second.
  EXPECT_NEAR(animator.GetCurrentState("Base").normalizedTime, 0.58f / 0.3f, 1e-4f);
  rooster.Steps(1);  // reaches 0.6 s, the end of the second loop
  EXPECT_EQ(animator.GetCurrentState("Base").name, "Idle");
}

// Idle exists in both layers, Walk only in Base and Wave only in Top, so each call shows a
// different way of finding the state.
TEST(Animator, PlayNamesAStateByLayerOrByFirstLayerHoldingIt) {
  AnimatedObject rooster(R"({"layers": [
    {"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true},
                                                        {"name": "Walk", "length": 1, "loop": true}]},
    {"name": "Top", "defaultState": "Rest", "states": [{"name": "Rest", "length": 1, "loop": true},
                                                       {"name": "Idle", "length": 1, "loop": true},
                                                       {"name": "Wave", "length": 2}]}]})");
  Animator& animator = rooster.animator;
  animator.Play("Top.Idle");
  EXPECT_EQ(animator.GetCurrentState("Top").name, "Idle");
  animator.Play("Walk");
  EXPECT_EQ(animator.GetCurrentState("Base").name, "Walk");
  // Base is in Walk at this point, so the change back to Idle is visible there; Top already plays
  // its own Idle.
  animator.Play("Idle");  // first layer that has one
  EXPECT_EQ(animator.GetCurrentState("Base").name, "Idle");
  // The start is given as a fraction of the clip, not in seconds: 0.5 of the 2 s clip is 1 s in.
  animator.Play("Wave", 0.5f);
  EXPECT_FLOAT_EQ(animator.GetCurrentState("Top").normalizedTime, 0.5f);
  animator.Play("Wave", 3.0f);  // a non-looping clip starts at most at its end
  EXPECT_FLOAT_EQ(animator.GetCurrentState("Top").normalizedTime, 1.0f);
}

// One wrong call and the part of the warning that follows the object's name.
struct MistakeCase {
  const char* name;
  std::function<void(Animator&)> act;
  std::string logged;
};

void PrintTo(const MistakeCase& c, std::ostream* os) {
  *os << c.name;
}

class AnimatorMistake : public ::testing::TestWithParam<MistakeCase> {};

// Five frames run first, so the state stands at 0.1 and not at 0; a refused call that restarted
// the clip would be noticed. Flag and Level must keep their starting values, which covers the rows
// that write a parameter of the wrong type.
TEST_P(AnimatorMistake, LogsAWarningAndChangesNothing) {
  AnimatedObject rooster(OneLayer(PARAMETERS, "Idle", IDLE_AND_TARGET));
  Animator& animator = rooster.animator;
  rooster.Steps(5);
  const auto before = animator.GetCurrentState("Base");
  GetParam().act(animator);
  EXPECT_TRUE(rooster.Logged("Animator on \"Rooster\": " + GetParam().logged));
  const auto after = animator.GetCurrentState("Base");
  EXPECT_EQ(after.name, before.name);
  EXPECT_FLOAT_EQ(after.normalizedTime, before.normalizedTime);
  EXPECT_FALSE(animator.GetBool("Flag"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Level"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorMistake,
    ::testing::Values(MistakeCase{"PlayUnknownState", [](Animator& a) { a.Play("Jump"); },
                                  "no state \"Jump\" in test.anim.json"},
                      MistakeCase{"PlayUnknownStateOfALayer", [](Animator& a) { a.Play("Base.Jump"); },
                                  "no state \"Base.Jump\""},
                      MistakeCase{"CrossFadeUnknownLayer",
                                  [](Animator& a) { a.CrossFade("Legs.Target", 0.1f); },
                                  "no state \"Legs.Target\""},
                      MistakeCase{"UnknownParameter", [](Animator& a) { a.SetFloat("Speed", 1.0f); },
                                  "no parameter \"Speed\""},
                      MistakeCase{"WrongParameterType", [](Animator& a) { a.SetFloat("Flag", 1.0f); },
                                  "parameter \"Flag\" is a bool, not a float"},
                      MistakeCase{"TriggerSetAsBool", [](Animator& a) { a.SetBool("Go", true); },
                                  "parameter \"Go\" is a trigger, not a bool"}),
    [](const ::testing::TestParamInfo<MistakeCase>& info) { return std::string(info.param.name); });

// Steps after the refused Play, so the frame update is exercised without a controller as well, and
// not just the direct calls.
TEST(Animator, WithoutControllerEverythingIsRefusedQuietlyButLogged) {
  AnimatedObject rooster("");
  rooster.animator.Play("Idle");
  rooster.Steps(2);
  EXPECT_TRUE(rooster.Logged("no controller, no state \"Idle\""));
  EXPECT_EQ(rooster.animator.GetCurrentState("Base").name, "");
  EXPECT_TRUE(rooster.animator.Pose().empty());
}

// The three factors multiply: ten frames give 0.2 s, so a state speed of 0.5 gives 0.1 and a
// parameter of 3 gives 0.6. The row with -2 expects 0, because a negative product holds the clip
// still and doesn't play it backwards.
struct SpeedCase {
  float animatorSpeed;
  // Text and not a number, because it is pasted into the controller's JSON.
  const char* stateSpeed;
  float speedParameter;
  float normalizedAfterTenFrames;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << "animator " << c.animatorSpeed << ", state " << c.stateSpeed << ", parameter " << c.speedParameter;
}

class PlaybackSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(PlaybackSpeed, MultipliesTheClipTime) {
  const SpeedCase& c = GetParam();
  AnimatedObject rooster(OneLayer(
      R"({"name": "Speed_f", "type": "float", "default": 1})", "Run",
      std::string(R"({"name": "Run", "length": 1, "loop": true, "speedParameter": "Speed_f", "speed": )") +
          c.stateSpeed + "}"));
  rooster.animator.speed = c.animatorSpeed;
  // Replaces the default of 1 from the asset, so the parameter is read while playing and not only
  // at loading.
  rooster.animator.SetFloat("Speed_f", c.speedParameter);
  rooster.Steps(10);
  EXPECT_NEAR(rooster.animator.GetCurrentState("Base").normalizedTime, c.normalizedAfterTenFrames, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaybackSpeed,
                         ::testing::Values(SpeedCase{1, "1", 1, 0.2f}, SpeedCase{2, "1", 1, 0.4f},
                                           SpeedCase{1, "0.5", 1, 0.1f}, SpeedCase{1, "1", 3, 0.6f},
                                           SpeedCase{0, "1", 1, 0.0f}, SpeedCase{1, "1", -2, 0.0f}));

// Base gives no weight and gets 1. Values outside 0 to 1 are cut to the nearer end: 2 becomes 1
// and -1 becomes 0.
TEST(Animator, LayerWeightsStartFromTheAssetAndAreClamped) {
  AnimatedObject rooster(R"({"layers": [
    {"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle", "length": 1}]},
    {"name": "Top", "weight": 0.25, "defaultState": "Idle", "states": [{"name": "Idle", "length": 1}]}]})");
  Animator& animator = rooster.animator;
  EXPECT_FLOAT_EQ(animator.GetLayerWeight("Base"), 1.0f);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight("Top"), 0.25f);
  animator.SetLayerWeight("Top", 2.0f);
  // Read without a step in between, so a new weight shows in the pose at once. Layers keep the
  // asset's order, which makes Top index 1, and a layer of weight 0 still has its entry.
  EXPECT_FLOAT_EQ(animator.Pose()[1].weight, 1.0f);
  animator.SetLayerWeight("Top", -1.0f);
  EXPECT_FLOAT_EQ(animator.Pose()[1].weight, 0.0f);
}

}  // namespace
