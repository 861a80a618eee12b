/*
 * Checks on which frames coroutine steps and named delayed calls run. A test gets a fresh World
 * with one Timed component, starts work on it, moves time on by hand with Step, and compares the
 * noted frame numbers with an exact list. Frames count from 0 and a Step adds one frame plus the
 * given time, so the expected lists follow by addition.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"

namespace {

using engine::Component;
using engine::NextFrame;
using engine::Routine;
using engine::Seconds;
using engine::Until;
using engine::World;

// Notes the frame at which each step of its routines ran.
class Timed : public Component {
 public:
  std::vector<unsigned long long> frames;
  bool flag = false;
  int calls = 0;

  void Awake() override {
    // Invoke and InvokeRepeating look the call up by this text, so it must be exposed before a
    // test schedules it.
    ExposeMethod("Ping", [this] {
      ++calls;
      frames.push_back(world().time().frameCount);
    });
  }

  void Mark() { frames.push_back(world().time().frameCount); }

  Routine Waits() {
    Mark();
    co_await NextFrame();
    Mark();
    co_await Seconds(0.3);
    Mark();
    co_await Until([this] { return flag; });
    Mark();
  }

  Routine Inner() {
    co_await NextFrame();
    Mark();
  }
  // Outer goes on in the frame in which Inner ends, so frame 1 is noted twice; the second Inner
  // then waits for frame 2.
  Routine Outer() {
    co_await Inner();
    Mark();
    co_await Inner();
  }

  Routine Forever() {
    for (;;) {
      Mark();
      co_await NextFrame();
    }
  }
};

struct Fixture : testing::Test {
  World world;
  Timed& timed = world.CreateObject("t").AddComponent<Timed>();
};

TEST_F(Fixture, RoutineRunsAtOnceThenWakesOnTheFrameItsWaitEnds) {
  timed.StartRoutine(timed.Waits());
  EXPECT_EQ(timed.frames, (std::vector<unsigned long long>{0}));
  for (int i = 0; i < 5; ++i) world.Step(0.1);  // frames 1..5, time 0.1 .. 0.5
  // Next frame is frame 1 (time 0.1); 0.3 s later is frame 4 (time 0.4).
  EXPECT_EQ(timed.frames, (std::vector<unsigned long long>{0, 1, 4}));
  timed.flag = true;
  world.Step(0.1);
  EXPECT_EQ(timed.frames, (std::vector<unsigned long long>{0, 1, 4, 6}));
}

TEST_F(Fixture, AwaitedRoutineRunsToItsEndFirst) {
  timed.StartRoutine(timed.Outer());
  for (int i = 0; i < 3; ++i) world.Step(0.02);
  EXPECT_EQ(timed.frames, (std::vector<unsigned long long>{1, 1, 2}));
}

TEST_F(Fixture, RoutinesEndWithTheirObjectOrWhenStopped) {
  auto id = timed.StartRoutine(timed.Forever());
  world.Step(0.02);
  timed.StopRoutine(id);
  world.Step(0.02);
  // One mark comes from the start itself and one from frame 1.
  EXPECT_EQ(timed.frames.size(), 2u);

  timed.StartRoutine(timed.Forever());
  timed.gameObject().SetActive(false);
  world.Step(0.02);
  EXPECT_EQ(timed.frames.size(), 3u);

  timed.gameObject().SetActive(true);
  timed.StartRoutine(timed.Forever());
  // The reference timed must not be used after this, since its object is gone.
  world.Destroy(timed.gameObject());
  world.Step(0.02);  // the routine's frame is gone with the object; nothing runs
}

TEST_F(Fixture, DelayedCallsFireOnTheRightFrame) {
  // Uses up frame 1 at time 0, so a 0.3 s delay falls due on frame 4.
  world.Step(0.0);
  timed.Invoke("Ping", 0.3f);
  EXPECT_TRUE(timed.IsInvoking("Ping"));
  for (int i = 0; i < 4; ++i) world.Step(0.1);  // frames 2..5, time 0.1..0.4
  EXPECT_EQ(timed.frames, (std::vector<unsigned long long>{4}));
  EXPECT_FALSE(timed.IsInvoking());
}

TEST_F(Fixture, RepeatingCallsKeepTheirRateUntilCancelled) {
  world.Step(0.0);
  // Due at 0.1, 0.3 and 0.5 s, which are frames 2, 4 and 6.
  timed.InvokeRepeating("Ping", 0.1f, 0.2f);
  for (int i = 0; i < 6; ++i) world.Step(0.1);  // frames 2..7
  EXPECT_EQ(timed.frames, (std::vector<unsigned long long>{2, 4, 6}));
  timed.CancelInvoke("Ping");
  for (int i = 0; i < 4; ++i) world.Step(0.1);
  EXPECT_EQ(timed.calls, 3);
}

TEST_F(Fixture, InvokingAnUnknownMethodDoesNothing) {
  timed.Invoke("Nope", 0.0f);
  EXPECT_FALSE(timed.IsInvoking());
}

}  // namespace
