/*
 * Checks on which frame animation events call their methods, and with what data. Tests give a clip
 * with timed events to AnimatedObject, step the world, and compare the recorder's list of methods
 * and frames. An event fires on the first frame whose clip time reaches it, so the expected frame
 * is the event's time divided by the frame time, rounded up. Later tests cover replaying, fading,
 * handlers that change the state, and the shipped Rooster attack and reload.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AnimationTestSupport.h"
#include "engine/animation/Animator.h"

namespace {

using animtest::AnimatedObject;
using animtest::OneLayer;
using Calls = std::vector<std::pair<std::string, uint64_t>>;  // method, frame

// One clip, how long to run it and the calls it must give. Order counts in expected, also among
// calls of the same frame.
struct TimingCase {
  const char* name;
  double frameTime;
  std::string state;  // the layer's only state, "Clip"
  int frames;
  Calls expected;
};

// Lets GoogleTest print a failing case by its name instead of its bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.name;
}

class EventTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(EventTiming, FiresOnTheFrameThatReachesItOncePerPass) {
  const TimingCase& c = GetParam();
  AnimatedObject rooster(OneLayer("", "Clip", c.state));
  // The names of all cases are exposed at once; a clip uses just some of them. This comes before
  // the first step, because an event at time 0 fires on frame 1.
  rooster.recorder.Listen({"Shot", "Start", "Late", "End"});
  rooster.Steps(c.frames, c.frameTime);
  EXPECT_EQ(rooster.recorder.MethodsAndFrames(), c.expected);
}

// Worked frames: with 0.04 s frames, Late at 0.25 s is reached on frame 7 (0.28 s) and the wrap at
// 0.3 s on frame 8 (0.32 s). With 0.02 s frames, End at 0.25 s lies between frames 12 and 13, so
// it fires on 13, and the remaining frames show that it does not fire again. With 0.05 s frames,
// frame 5 lands on the end itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventTiming,
    ::testing::Values(
        // 0.1 s into a 0.3 s loop at 50 frames a second: frames 5, 20, 35, ... land exactly on it.
        TimingCase{
            "ShotInLoopAtFixedFrameTime",
            0.02,
            R"({"name": "Clip", "length": 0.3, "loop": true, "events": [{"time": 0.1, "method": "Shot"}]})",
            100,
            {{"Shot", 5},
             {"Shot", 20},
             {"Shot", 35},
             {"Shot", 50},
             {"Shot", 65},
             {"Shot", 80},
             {"Shot", 95}}},
        // Frames of 0.04 s: the start fires on entry and at every wrap (the one at 0.6 s lands exactly).
        TimingCase{"AcrossLoopWraps",
                   0.04,
                   R"({"name": "Clip", "length": 0.3, "loop": true,
                       "events": [{"time": 0, "method": "Start"}, {"time": 0.25, "method": "Late"}]})",
                   23,
                   {{"Start", 1},
                    {"Late", 7},
                    {"Start", 8},
                    {"Late", 14},
                    {"Start", 15},
                    {"Late", 22},
                    {"Start", 23}}},
        // One frame longer than two loops fires once per loop passed; 0.7 s is the first frame's end.
        TimingCase{
            "FrameSpanningLoops",
            0.7,
            R"({"name": "Clip", "length": 0.3, "loop": true, "events": [{"time": 0.1, "method": "Shot"}]})",
            2,
            {{"Shot", 1}, {"Shot", 1}, {"Shot", 1}, {"Shot", 2}, {"Shot", 2}}},
        TimingCase{"EndOfNonLoopingClipOnce",
                   0.02,
                   R"({"name": "Clip", "length": 0.25, "events": [{"time": 0.25, "method": "End"}]})",
                   50,
                   {{"End", 13}}},
        TimingCase{"NonLoopingClipLandingExactlyOnItsEnd",
                   0.05,
                   R"({"name": "Clip", "length": 0.25,
                       "events": [{"time": 0.25, "method": "End"}, {"time": 0, "method": "Start"}]})",
                   20,
                   {{"Start", 1}, {"End", 5}}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST(AnimatorEvents, ReplayingAStateFiresItsStartAgain) {
  AnimatedObject rooster(
      OneLayer("", "Clip", R"({"name": "Clip", "length": 1, "events": [{"time": 0, "method": "Start"}]})"));
  rooster.recorder.Listen({"Start"});
  rooster.Steps(3);
  // Called between frames 3 and 4, while the clip is still running; the restarted clip fires its
  // start on frame 4.
  rooster.animator.Play("Clip");
  rooster.Steps(3);
  EXPECT_EQ(rooster.recorder.MethodsAndFrames(), (Calls{{"Start", 1}, {"Start", 4}}));
}

TEST(AnimatorEvents, StateBeingFadedOutFiresNoEvents) {
  AnimatedObject rooster(OneLayer(
      "", "A", R"({"name": "A", "length": 0.3, "loop": true, "events": [{"time": 0.1, "method": "Shot"}]},
                                             {"name": "B", "length": 1, "loop": true})"));
  rooster.recorder.Listen({"Shot"});
  rooster.Steps(3);  // A at 0.06
  // The fade takes 0.5 s, or 25 frames, so it is still going after the 10 frames below. A would
  // reach its shot at 0.1 s on the second of them.
  rooster.animator.CrossFade("B", 0.5f);
  rooster.Steps(10);  // A passes 0.1 while fading out
  EXPECT_TRUE(rooster.animator.IsInTransition("Base"));
  EXPECT_TRUE(rooster.recorder.calls.empty());
}

TEST(AnimatorEvents, HandlerReadsTheEventArgument) {
  AnimatedObject rooster(OneLayer("", "Clip", R"({"name": "Clip", "length": 1, "events": [
    {"time": 0.02, "method": "Hit", "int": 3}, {"time": 0.04, "method": "Hit", "float": 1.5},
    {"time": 0.06, "method": "Hit", "string": "left"}, {"time": 0.08, "method": "Hit"}]})"));
  rooster.recorder.Listen({"Hit"});
  // The four events lie one frame apart, so each step fires one of them.
  rooster.Steps(4);
  const auto& calls = rooster.recorder.calls;
  // Fatal, because the lines below index the calls.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].event.argument, engine::AnimationEventArgument::Int);
  EXPECT_EQ(calls[0].event.intParameter, 3);
  EXPECT_EQ(calls[1].event.argument, engine::AnimationEventArgument::Float);
  EXPECT_FLOAT_EQ(calls[1].event.floatParameter, 1.5f);
  EXPECT_EQ(calls[2].event.argument, engine::AnimationEventArgument::String);
  EXPECT_EQ(calls[2].event.stringParameter, "left");
  EXPECT_EQ(calls[3].event.argument, engine::AnimationEventArgument::None);
  // The current event is set only for the length of a handler's call.
  EXPECT_EQ(rooster.animator.currentEvent(), nullptr);
}

TEST(AnimatorEvents, HandlerChangingTheStateDropsTheRestOfThatStatesEvents) {
  AnimatedObject rooster(OneLayer("", "A", R"({"name": "A", "length": 1, "events": [
                                                 {"time": 0.01, "method": "Switch"}, {"time": 0.03, "method": "Late"}]},
                                             {"name": "B", "length": 1, "events": [{"time": 0, "method": "Start"}]})"));
  rooster.recorder.Listen({"Switch", "Late", "Start"});
  // Runs inside the event call, so the state changes while the animator is still working through
  // A's events.
  rooster.recorder.onCall = [&](const std::string& method) {
    if (method == "Switch") rooster.animator.Play("B");
  };
  // The first frame of 0.05 s passes both 0.01 and 0.03, so Late would have been due in it. B's
  // start waits for frame 2 and does not fire in the frame of the switch.
  rooster.Steps(2, 0.05);
  EXPECT_EQ(rooster.recorder.MethodsAndFrames(), (Calls{{"Switch", 1}, {"Start", 2}}));
}

// The character's attack: shots at the clip's cadence while the fire button is held, and the upper
// body goes back to idle at the end of the cycle in which it is released.
TEST(AnimatorEvents, RoosterAttackShootsEveryCycleUntilReleased) {
  engine::WorldConfig config;
  config.settings["content.dir"] = ROOSTER_CONTENT_DIR;
  AnimatedObject rooster("", config);
  // Fatal, as the rest of the test depends on the shipped asset.
  ASSERT_TRUE(rooster.animator.SetController("Rooster"));
  rooster.recorder.Listen({"ShootEvent", "ShootCycleEnded"});
  rooster.Steps(1);
  // Attack starts after frame 1, so frame 6 is 0.1 s into it. The later calls come 15 frames, or
  // 0.3 s, after their first ones: 6 and 21, 16 and 31.
  rooster.animator.Play("TopMovement.Attack");  // Shoot()
  rooster.animator.SetBool("IsAttack", true);
  rooster.Steps(21);                            // frame 22
  rooster.animator.SetBool("IsAttack", false);  // released mid-cycle
  // Runs to frame 42, past frame 36, where a third shot would fall if the attack went on.
  rooster.Steps(20);
  EXPECT_EQ(rooster.recorder.MethodsAndFrames(),
            (Calls{{"ShootEvent", 6}, {"ShootCycleEnded", 16}, {"ShootEvent", 21}, {"ShootCycleEnded", 31}}));
  EXPECT_EQ(rooster.animator.GetCurrentState("TopMovement").name, "Idle");
}

TEST(AnimatorEvents, RoosterReloadFinishesOnceAndReturnsToIdle) {
  engine::WorldConfig config;
  config.settings["content.dir"] = ROOSTER_CONTENT_DIR;
  AnimatedObject rooster("", config);
  ASSERT_TRUE(rooster.animator.SetController("Rooster"));
  rooster.recorder.Listen({"PlayReloadSound", "OnReloadFinished"});
  rooster.animator.Play("TopMovement.Reload");
  // Two seconds of frames, well past the finish on frame 60 (1.2 s), so a second finish would show
  // up in the list.
  rooster.Steps(100);
  EXPECT_EQ(rooster.recorder.MethodsAndFrames(), (Calls{{"PlayReloadSound", 10}, {"OnReloadFinished", 60}}));
  EXPECT_EQ(rooster.animator.GetCurrentState("TopMovement").name, "Idle");
  // No log line may contain "Animator" during the whole reload.
  EXPECT_FALSE(rooster.Logged("Animator"));
}

}  // namespace
