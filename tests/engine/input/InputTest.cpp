/*
 * Feeds key, mouse, touch and text events to a World's Input and checks what can be read in the
 * frames after. Events wait until the next Step, which applies them before components update, so
 * tests feed, step, then query. Down and up states, movement, scrolling and typed text last one
 * frame, while held keys and the mouse position persist. A press and release that arrive together
 * are spread over two frames so that neither is lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;
using engine::World;

namespace {

constexpr double FRAME = 0.02;

// Records what GetKey/GetKeyDown/GetKeyUp of one key said in each Update.
struct KeyProbe : engine::Component {
  std::string key = "Space";
  // One entry for each Update, so the index is the frame. "DH" means pressed in this frame and
  // held, and an empty string means the key is idle.
  std::vector<std::string> seen;
  void Update() override {
    const Input& input = world().Get<Input>();
    seen.push_back(std::string(input.GetKeyDown(key) ? "D" : "") + (input.GetKey(key) ? "H" : "") +
                   (input.GetKeyUp(key) ? "U" : ""));
  }
};

// Presses a key from inside its Update, as a bot would.
struct KeyPresser : engine::Component {
  void Update() override {
    // frameCount is 1 during the first step, so the key is pressed once and never released.
    if (world().time().frameCount == 1) world().Get<Input>().PressKey("Space");
  }
};

class InputTest : public testing::Test {
 protected:
  World world;
  // Bound from world, so it must stay declared after it.
  Input& input = world.Get<Input>();
};

TEST_F(InputTest, KeyPressedBetweenFramesIsDownForEveryUpdateOfExactlyTheNextFrame) {
  auto& first = world.CreateObject("a").AddComponent<KeyProbe>();
  auto& second = world.CreateObject("b").AddComponent<KeyProbe>();
  world.Step(FRAME);
  input.PressKey("Space");
  world.Step(FRAME);
  world.Step(FRAME);
  input.ReleaseKey("Space");
  world.Step(FRAME);
  world.Step(FRAME);
  // The press falls between the first and second step and the release between the third and
  // fourth. Both probes must read the same, so the down state may not be used up by the first one
  // to ask.
  const std::vector<std::string> expected = {"", "DH", "H", "U", ""};
  EXPECT_EQ(first.seen, expected);
  EXPECT_EQ(second.seen, expected);
}

TEST_F(InputTest, KeyFedDuringAFrameWaitsForTheNextFrameForEveryone) {
  // One probe is created on each side of the presser. If the press took effect at once, a probe
  // updated after the presser would see it a frame before one updated earlier.
  auto& before = world.CreateObject("before").AddComponent<KeyProbe>();
  world.CreateObject("presser").AddComponent<KeyPresser>();
  auto& after = world.CreateObject("after").AddComponent<KeyProbe>();
  for (int i = 0; i < 3; ++i) world.Step(FRAME);
  const std::vector<std::string> expected = {"", "DH", "H"};
  EXPECT_EQ(before.seen, expected);
  EXPECT_EQ(after.seen, expected);
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameAreSeenInTwoFrames) {
  input.PressKey("W");
  input.ReleaseKey("W");
  input.PressKey("W");  // a second tap waits behind the first
  // The three queued events need three steps: down in the first, up in the second, down again in
  // the third. The fourth step shows the second tap simply held.
  world.Step(FRAME);
  EXPECT_TRUE(input.GetKeyDown("W"));
  EXPECT_TRUE(input.GetKey("W"));
  EXPECT_FALSE(input.GetKeyUp("W"));
  world.Step(FRAME);
  EXPECT_TRUE(input.GetKeyUp("W"));
  EXPECT_FALSE(input.GetKey("W"));
  world.Step(FRAME);
  EXPECT_TRUE(input.GetKeyDown("W"));
  world.Step(FRAME);
  EXPECT_FALSE(input.GetKeyDown("W"));
  EXPECT_TRUE(input.GetKey("W"));
}

TEST_F(InputTest, MouseButtonsAreKeysNamedMouseN) {
  input.PressMouseButton(1);
  world.Step(FRAME);
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  // The button number becomes part of a key name, so buttons and keys share one set of states.
  EXPECT_TRUE(input.GetKey("Mouse1"));
  EXPECT_FALSE(input.GetMouseButton(0));
}

struct AxisCase {
  std::vector<std::string> held;
  float horizontal;
  float vertical;
};

TEST_F(InputTest, KeyAxesFromHeldKeys) {
  // Opposite keys cancel out, and two keys for the same direction count once: A with Left gives
  // -1, not -2. The letter and arrow keys mix freely, as S with Up gives 0.
  const std::vector<AxisCase> cases = {
      {{}, 0, 0},          {{"A"}, -1, 0},         {{"Right"}, 1, 0},
      {{"A", "D"}, 0, 0},  {{"A", "Left"}, -1, 0}, {{"W", "Left"}, -1, 1},
      {{"S", "Up"}, 0, 0}, {{"Down", "D"}, 1, -1},
  };
  for (const AxisCase& c : cases) {
    for (const std::string& key : c.held) input.PressKey(key);
    world.Step(FRAME);
    EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal) << testing::PrintToString(c.held);
    EXPECT_EQ(input.GetAxis("Vertical"), c.vertical) << testing::PrintToString(c.held);
    // Releasing the keys and stepping clears the state, so that no key stays held into the next
    // case.
    for (const std::string& key : c.held) input.ReleaseKey(key);
    world.Step(FRAME);
  }
}

TEST_F(InputTest, AxesCanBeRebound) {
  // The negative keys come first, then the positive ones. The call replaces the old binding: if D
  // still counted, it would cancel J and the axis would read 0.
  input.SetAxisKeys("Horizontal", {"J"}, {"L"});
  input.PressKey("D");
  input.PressKey("J");
  world.Step(FRAME);
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
}

TEST_F(InputTest, MouseAxesAreThisFramesMovementInPixels) {
  input.MoveMouse({100, 100});  // the first position has nothing to move from
  world.Step(FRAME);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0);
  input.MoveMouse({101, 98});
  input.MoveMouse({103, 96});
  world.Step(FRAME);
  EXPECT_EQ(input.mousePosition(), Vec2(103, 96));
  // Both moves add up within the frame, measured from the last frame's position: 103 - 100 = 3
  // across and 96 - 100 = -4 along y.
  EXPECT_EQ(input.GetAxis("Mouse X"), 3);
  EXPECT_EQ(input.GetAxis("Mouse Y"), -4);
  // A step without a move clears the movement but keeps the position.
  world.Step(FRAME);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0);
  EXPECT_EQ(input.mousePosition(), Vec2(103, 96));
}

TEST_F(InputTest, UnknownAxisReadsZero) {
  // An axis name that was never set up reads as zero instead of failing.
  EXPECT_EQ(input.GetAxis("Jump"), 0);
}

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameEach) {
  input.BeginTouch(4, {10, 20});
  world.Step(FRAME);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[0].fingerId, 4);

  input.MoveTouch(4, {15, 20});
  input.MoveTouch(4, {18, 25});
  world.Step(FRAME);
  // The pointer is dereferenced below, so a missing touch must end the test here.
  ASSERT_NE(input.FindTouch(4), nullptr);
  EXPECT_EQ(input.FindTouch(4)->phase, TouchPhase::Moved);
  // The two moves merge into one change since the last frame: (18, 25) - (10, 20) = (8, 5).
  EXPECT_EQ(input.FindTouch(4)->deltaPosition, Vec2(8, 5));

  world.Step(FRAME);
  EXPECT_EQ(input.FindTouch(4)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input.FindTouch(4)->deltaPosition, Vec2(0, 0));

  // An ended touch stays listed for one frame, so its Ended phase can be read, and is gone in the
  // next.
  input.EndTouch(4, {18, 25});
  world.Step(FRAME);
  EXPECT_EQ(input.FindTouch(4)->phase, TouchPhase::Ended);
  world.Step(FRAME);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, QuickTapIsSeenBeganThenEnded) {
  input.BeginTouch(1, {5, 5});
  input.MoveTouch(1, {6, 5});
  input.EndTouch(1, {7, 5});
  input.BeginTouch(2, {50, 50});
  world.Step(FRAME);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
  // The move is folded into the Began frame, so the touch first appears at (6, 5). Only the end is
  // held back to the next frame, together with its own position.
  EXPECT_EQ(input.FindTouch(1)->position, Vec2(6, 5));
  world.Step(FRAME);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.FindTouch(1)->position, Vec2(7, 5));
  // The delayed end of finger 1 does not hold up finger 2, which began in the first frame and has
  // already moved on to Stationary.
  EXPECT_EQ(input.FindTouch(2)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, WheelAndTextLastOneFrame) {
  input.ScrollWheel({0, 1});
  input.ScrollWheel({0, 2});
  input.TypeText("ab");
  input.TypeText("c");
  world.Step(FRAME);
  // Scroll amounts add up within a frame, 1 + 2 = 3, and typed text is joined in the order it
  // came.
  EXPECT_EQ(input.mouseScrollDelta(), Vec2(0, 3));
  EXPECT_EQ(input.inputString(), "abc");
  world.Step(FRAME);
  EXPECT_EQ(input.mouseScrollDelta(), Vec2(0, 0));
  EXPECT_EQ(input.inputString(), "");
}

}  // namespace
