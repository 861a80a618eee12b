/*
 * Drives a single rooster through walking, falling, buffered jumps, camera turning, turning to
 * fire and the angles given to its animation. Most tests loop over a table of cases and build a
 * new world for each, so no velocity, timer or sound count carries over. Input goes in through
 * moveNormalDir, Jump, StartShoot or the look point, then frames are run and the transform, motor
 * fields and played sounds are read back. One frame is 1/60 s, which the expected numbers rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CharacterWorld.h"
#include "engine/physics/CharacterController.h"

namespace charactertest {
namespace {

TEST(CharacterMovement, TheInputIsNotNormalisedSoTheKeyboardDiagonalIsFaster) {
  struct Case {
    Vec2 input;
    Vec3 direction;  // of travel, facing +z
    float speed;     // in SpeedValue units
  };
  // Each component of a unit vector at 45 degrees. The input (1, 1) has length 1.414 and is
  // expected to travel at 1.414 times SpeedValue, while (0.6, 0.8) has length 1 and travels at
  // plain SpeedValue.
  const float diagonal = std::sqrt(0.5f);
  for (const Case& c : {Case{{1, 0}, {1, 0, 0}, 1}, Case{{0, -1}, {0, 0, -1}, 1},
                        Case{{1, 1}, {diagonal, 0, diagonal}, std::sqrt(2.0f)},
                        Case{{0.6f, 0.8f}, {0.6f, 0, 0.8f}, 1}, Case{{0.5f, 0}, {1, 0, 0}, 0.5f}}) {
    CharacterWorld w;
    CharacterMotor& motor = w.Spawn(Vec3(0, 0.05f, 0));
    w.Run(0.3f);
    const Vec3 start = motor.transform().position();
    motor.moveNormalDir = c.input;
    w.Run(1);
    Vec3 moved = motor.transform().position() - start;
    // Height is dropped so that settling on the floor does not count as travel.
    moved.y = 0;
    EXPECT_NEAR(moved.Magnitude(), c.speed * motor.SpeedValue, 0.02f * motor.SpeedValue)
        << "input " << c.input.x << ", " << c.input.y;
    EXPECT_GT(Vec3::Dot(moved.Normalized(), c.direction), 0.999f);
  }
}

TEST(CharacterMovement, SteppingOffALedgeFallsUnderGravityToTheCapAndLandsWithASoundAfterHalfASecond) {
  struct Case {
    float ledgeHeight;
    bool landingSound;
    bool reachesTheCap;
  };
  // With gravity 20 a fall of 1.5 takes about 0.39 s, too short for the sound, and a fall of 4
  // about 0.63 s. The speed reaches 30 after 1.5 s and 22.5 units, so of these heights just the 30
  // gets to the cap.
  for (const Case& c : {Case{1.5f, false, false}, Case{4, true, false}, Case{30, true, true}}) {
    CharacterWorld w;
    // The box runs from x = -19 to x = -1 with its top at ledgeHeight; the rooster starts at x =
    // -2, one unit from the edge.
    w.AddBox("Ledge", Vec3(-10, c.ledgeHeight / 2, 0), Vec3(18, c.ledgeHeight, 20));
    CharacterMotor& motor = w.Spawn(Vec3(-2, c.ledgeHeight + 0.05f, 0));
    w.Run(0.3f);
    ASSERT_TRUE(motor.IsGrounded());
    // The spawn drop may have made sounds of its own, so landings are counted as a difference.
    const int landingsBefore = w.Played("grounded");
    motor.moveNormalDir = Vec2(1, 0);

    bool leftTheLedge = false;
    float airTime = 0;
    float lowest = 0;
    // Being grounded ends the loop only after the ledge has been left, since the rooster is
    // grounded during the walk to the edge as well. 600 frames, 10 s, is the limit.
    for (int frame = 0; frame < 600 && !(leftTheLedge && motor.IsGrounded()); ++frame) {
      const float before = motor.vertVelocity;
      w.Frames(1);
      if (motor.IsGrounded()) continue;
      // The first airborne frame is skipped: the speed before it belongs to standing on the ledge,
      // not to the fall.
      if (leftTheLedge) {
        // Every frame in the air takes gravity x frame time off the speed, down to -30.
        EXPECT_NEAR(motor.vertVelocity, std::max(before - 20 * DT, -30.0f), 1e-4f) << "frame " << frame;
      }
      leftTheLedge = true;
      // Read in the air only, so after the touch-down this still holds the length of the fall.
      airTime = motor.timeInAir;
      lowest = std::min(lowest, motor.vertVelocity);
    }
    ASSERT_TRUE(leftTheLedge && motor.IsGrounded()) << "height " << c.ledgeHeight;
    w.Frames(1);  // the landing is heard on the frame after the touch-down
    EXPECT_EQ(airTime > 0.5f, c.landingSound) << "height " << c.ledgeHeight << ", " << airTime << " s";
    EXPECT_EQ(w.Played("grounded") - landingsBefore, c.landingSound ? 1 : 0) << "height " << c.ledgeHeight;
    // The comparison is exact because the speed is clamped to the cap and does not merely approach
    // it.
    EXPECT_EQ(lowest == -30.0f, c.reachesTheCap) << "height " << c.ledgeHeight;
    EXPECT_NEAR(motor.transform().position().y, 0, 0.1f);
  }
}

// Frames from the spawn until a rooster dropped from 3 units touches the floor.
int FramesToLanding() {
  CharacterWorld w;
  CharacterMotor& motor = w.Spawn(Vec3(0, 3, 0));
  int frames = 0;
  // The limit keeps a rooster that never lands from hanging the test.
  while (!motor.IsGrounded() && frames < 300) {
    w.Frames(1);
    ++frames;
  }
  return frames;
}

TEST(CharacterMovement, AJumpPressedUpToNineFramesBeforeLandingJumpsOnLanding) {
  // The drop is measured once and then repeated in new worlds, which works because the same steps
  // give the same landing frame. Three units under gravity 20 take about 0.55 s, some 33 frames,
  // so even 20 frames before landing is in the air.
  const int landing = FramesToLanding();
  ASSERT_GT(landing, 15);
  struct Case {
    int framesBeforeLanding;
    bool jumps;
  };
  // Nine frames are 0.15 s and eleven about 0.183 s; the time a press is remembered lies between
  // them.
  for (const Case& c : {Case{1, true}, Case{9, true}, Case{11, false}, Case{20, false}}) {
    CharacterWorld w;
    CharacterMotor& motor = w.Spawn(Vec3(0, 3, 0));
    w.Frames(landing - c.framesBeforeLanding);
    ASSERT_FALSE(motor.IsGrounded());
    const int jumpsBefore = w.Played("jump");
    motor.Jump();
    w.Frames(c.framesBeforeLanding);
    ASSERT_TRUE(motor.IsGrounded()) << "the same drop lands on the same frame";
    // Half a second of heights tells a jump, which rises above 1, from a rooster that stays on the
    // floor.
    float highest = 0;
    for (int frame = 0; frame < 30; ++frame) {
      w.Frames(1);
      highest = std::max(highest, motor.transform().position().y);
    }
    EXPECT_EQ(highest > 1, c.jumps) << c.framesBeforeLanding << " frames before landing";
    EXPECT_EQ(w.Played("jump") - jumpsBefore, c.jumps ? 1 : 0)
        << c.framesBeforeLanding << " frames before landing";
  }
}

TEST(CharacterMovement, TheCameraTurnsTheCharacterOnlyWhenItMovesInTheNearViewOrWhileShooting) {
  struct Case {
    core::CamMode camMode;
    bool moving;
    bool shooting;
    bool turns;
  };
  for (const Case& c :
       {Case{core::CamMode::TPSnormal, false, false, false}, Case{core::CamMode::TPSnear, false, false, true},
        Case{core::CamMode::TPSnormal, true, false, true},
        Case{core::CamMode::TPSnormal, false, true, true}}) {
    CharacterWorld w;
    CharacterMotor& motor = w.Spawn(Vec3(0, 0.05f, 0));
    w.Run(0.3f);
    // Set directly, so the shooting state is there without the turn that StartShoot may begin
    // first.
    motor.isNowShooting = c.shooting;
    if (c.moving) {
      motor.moveNormalDir = Vec2(0, 1);
      w.Frames(5);
    }
    const Vec3 position = motor.transform().position();
    // The target lies along +x from a rooster facing +z, hence yaw 90 when it turns. Its 2 units
    // of height would show up as pitch if the body followed the full direction.
    motor.SetTargetAndLookPoint(position + Vec3(10, 2, 0), c.camMode);
    EXPECT_NEAR(Yaw(motor), c.turns ? 90 : 0, 0.01f)
        << "near " << (c.camMode == core::CamMode::TPSnear) << ", moving " << c.moving << ", shooting "
        << c.shooting;
    EXPECT_NEAR(motor.transform().eulerAngles().x, 0, 0.01f) << "yaw only";
    EXPECT_EQ(motor.TargetAndLookPoint, position + Vec3(10, 2, 0));
  }
}

TEST(CharacterMovement, FireWhileFacingAwayTurnsAt600DegreesPerSecondThenFiresAndASecondPressIsIgnored) {
  CharacterWorld w;
  CharacterMotor& motor = w.Spawn(Vec3(0, 0.05f, 0));
  w.Run(0.3f);
  motor.TargetAndLookPoint = motor.transform().position() + Vec3(10, 0, 0);  // yaw 90

  motor.StartShoot(1);
  EXPECT_FALSE(motor.isNowShooting);
  EXPECT_TRUE(motor.isInRotatingState);
  // The first press already turns the body by one step, so the list opens at 10 degrees and not at
  // 0.
  std::vector<float> yaws = {Yaw(motor)};
  while (!motor.isNowShooting && yaws.size() < 60) {
    // Pressing again each frame must neither add a second turn step nor restart the turn; either
    // would break the step limit or the frame count below.
    motor.StartShoot(1);  // ignored while turning
    w.Frames(1);
    yaws.push_back(Yaw(motor));
  }
  ASSERT_TRUE(motor.isNowShooting);
  EXPECT_FALSE(motor.isInRotatingState);
  EXPECT_NEAR(yaws.front(), 600 * DT, 1e-3f);
  for (size_t i = 1; i < yaws.size(); ++i)
    EXPECT_LE(yaws[i] - yaws[i - 1], 600 * DT + 1e-3f) << "frame " << i;
  EXPECT_NEAR(yaws.back(), 90, 1);
  // 90 degrees take 9 frames of 10; the shot starts on the frame after the last turn.
  EXPECT_EQ(yaws.size(), 10u);
}

TEST(CharacterMovement, AimAnglesAreComparedWithoutWrapAroundAndTheRunKeyFollowsTheInput) {
  CharacterWorld w;
  CharacterMotor& motor = w.Spawn(Vec3(0, 0.05f, 0));
  struct AngleCase {
    float yaw;
    Vec3 towards;
    float delta;
  };
  // The last target lies at yaw 1, so from yaw 359 the result is 358 and not the short way round,
  // 2.
  for (const AngleCase& c :
       {AngleCase{0, {0, 0, 1}, 0}, AngleCase{0, {1, 0, 0}, 90}, AngleCase{90, {-1, 0, 0}, 180},
        AngleCase{359, {std::sin(engine::Mathf::DEG2RAD), 0, std::cos(engine::Mathf::DEG2RAD)}, 358}}) {
    motor.transform().SetEulerAngles(Vec3(0, c.yaw, 0));
    motor.TargetAndLookPoint = motor.transform().position() + c.towards * 10;
    EXPECT_NEAR(motor.HorizontalDeltaAngleToTarget(), c.delta, 0.01f) << "yaw " << c.yaw;
  }
  struct RunCase {
    Vec2 input;
    float key;
  };
  // A nonzero y decides the key by its sign, whatever x is. With y at 0 the sign of x decides, and
  // no input at all gives the middle value 0.5.
  for (const RunCase& c : {RunCase{{0, 1}, 1}, RunCase{{-1, 0.2f}, 1}, RunCase{{1, -1}, 0},
                           RunCase{{1, 0}, 1}, RunCase{{-1, 0}, 0}, RunCase{{0, 0}, 0.5f}}) {
    motor.moveNormalDir = c.input;
    EXPECT_EQ(motor.GetRunDir(), c.key) << c.input.x << ", " << c.input.y;
  }
}

}  // namespace
}  // namespace charactertest
