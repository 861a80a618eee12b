/*
 * Checks what one client shows of characters and vehicles that another client owns. Owners send
 * samples, the copies buffer them and show the pose of INTERPOLATION_DELAY ago, blended between
 * neighbouring samples and never continued past the newest. The tests cut the stream, empty the
 * buffer or add samples by hand, then compare the copy's transform with the buffer. Others check
 * the limits on sent positions and counters, the state a late joiner receives, and a spinning
 * object that needs no network.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CharacterWorld.h"
#include "CombatRoom.h"
#include "character/BufferedSamples.h"
#include "character/CharacterMotor.h"
#include "character/RotateObjectSync.h"
#include "character/SmoothMove.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "service/client/NetViewComponent.h"

namespace charactertest {
namespace {

using engine::Quat;

// Client 0's rooster walks along +z for a while, seen by client 1.
class WalkingOwner : public ::testing::Test {
 protected:
  WalkingOwner() : room({.teams = {TeamID::None, TeamID::None}}) {
    CharacterMotor& owner = room.Own(0);
    // The look point is far ahead on +z, so the rooster keeps facing that way as it walks and its
    // input (0, 1) stays a walk along +z.
    owner.TargetAndLookPoint = owner.transform().position() + Vec3(0, 0, 100);
    owner.moveNormalDir = engine::Vec2(0, 1);
    room.Settle(1);
  }

  CombatRoom room;
};

TEST_F(WalkingOwner, ACopyWhoseOwnerFallsSilentHoldsAtTheNewestSampleWithoutGuessingFurther) {
  // The stream goes on the lossy channel; calls still get through.
  room.sim.Link(0).SetConditions({.latency = 0.03, .jitter = 0.01, .loss = 1});
  // Half a second is longer than the interpolation delay, so the copy has used up its buffer and
  // reached the newest sample.
  room.Settle(0.5);
  const CharacterMotor& copy = room.Copy(1, 0);
  const Vec3 held = copy.transform().position();
  EXPECT_EQ(held, copy.BufferedPositions.back().pos);
  room.Settle(1);
  EXPECT_EQ(copy.transform().position(), held);
  // Without this a stopped owner would make the held position look right; the owner has to be well
  // past it.
  EXPECT_GT(room.Own(0).transform().position().z, held.z + 6) << "the owner walked on";
}

TEST_F(WalkingOwner, ABurstOfFreshSamplesLeavesTheCopyWhereItIsUntilTheOldestIsOldEnough) {
  CharacterMotor& copy = room.Copy(1, 0);
  // Everything before now is forgotten: the copy has only samples newer than its render time.
  copy.BufferedPositions.clear();
  // Two samples give the copy something to blend, so holding still is due to their age and not to
  // a lack of data.
  room.sim.RunUntil([&] { return copy.BufferedPositions.size() == 2; });
  const Vec3 before = copy.transform().position();
  int held = 0;
  for (;;) {
    room.sim.Step();
    // The copy's render time is the client's time less the delay. Once that passes the oldest
    // sample the copy may move, so the loop ends before the position is compared.
    if (room.sim.Client(1).Time() - character::buffered_samples::INTERPOLATION_DELAY >
        copy.BufferedPositions.front().time)
      break;
    EXPECT_EQ(copy.transform().position(), before);
    ++held;
  }
  // Guards against a loop that ends at once and so checks nothing.
  EXPECT_GT(held, 5);
  room.Settle(0.1);
  EXPECT_GT(copy.transform().position().z, before.z);
}

TEST(Replication, APositionOutsideTheMapsCubeArrivesClamped) {
  CombatRoom room({.teams = {TeamID::None, TeamID::None}});
  engine::World& ownerWorld = room.sim.World(0);
  // Ground is needed out here for the owner to stand on. The box is 1 high and centred at -0.5, so
  // its top is at height 0.
  engine::GameObject& ground = ownerWorld.CreateObject("FarGround");
  ground.transform().SetPosition(Vec3(400, -0.5f, -400));
  ground.AddComponent<engine::BoxCollider>().SetSize(Vec3(10, 1, 10));
  CharacterMotor& owner = room.Own(0);
  owner.transform().SetPosition(Vec3(400, 0.05f, -400));
  // The transforms were set directly; physics has to take over the new places before the owner
  // moves on the new ground.
  ownerWorld.Get<engine::Physics>().SyncTransforms();
  room.Settle(1);
  const Vec3 seen = room.Copy(1, 0).transform().position();
  // The limits match a signed 16-bit count of hundredths: 32767 gives 327.67 and -32768 gives
  // -327.68. The height is within range and may differ by about one such step.
  EXPECT_FLOAT_EQ(seen.x, 327.67f);
  EXPECT_FLOAT_EQ(seen.z, -327.68f);
  EXPECT_NEAR(seen.y, owner.transform().position().y, 0.011f);
}

TEST(Replication, APlayerWhoJoinsLateSeesTheCountersOfThoseAlreadyThere) {
  // The third client stays out until Join(2), so the counters below are sent before it is there.
  CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}, .lateJoiners = 1});
  CharacterMotor& first = room.Own(0);
  first.playerInfo.hitPoints = 42;
  // Chosen above 255 to tell the two paths apart: the running update wraps it to 44, the joining
  // state clamps it to 255.
  first.fragsCount = 300;
  first.playerInfo.killAssistsCount = 4;
  first.playerInfo.deathCount = 2;
  first.playerInfo.score = 1234;
  first.SynsProps();
  CharacterMotor& second = room.Own(1);
  second.playerInfo.deathCount = 3;
  second.SynsProps();
  room.Settle();
  EXPECT_EQ(room.Copy(1, 0).fragsCount, 300 - 256) << "the counters wrap at a byte";

  room.Join(2);
  room.Settle();
  const CharacterMotor& seen = room.Copy(2, 0);
  EXPECT_EQ(seen.playerInfo.hitPoints, 42);
  EXPECT_EQ(seen.fragsCount, 255) << "the joining state clamps at a byte";
  EXPECT_EQ(seen.playerInfo.killAssistsCount, 4);
  EXPECT_EQ(seen.playerInfo.deathCount, 2);
  EXPECT_EQ(seen.playerInfo.score, 1234);
  EXPECT_EQ(room.Copy(2, 1).playerInfo.deathCount, 3);
  EXPECT_EQ(room.Copy(1, 0).fragsCount, 300 - 256) << "only the joining player hears it";
  // SynsProps does not carry hit points, so client 1 still has the full 70 while the joiner was
  // given 42.
  EXPECT_EQ(room.Copy(1, 0).playerInfo.hitPoints, 70);
  EXPECT_EQ(room.Copy(0, 2).playerInfo.hitPoints, 70);
}

// A vehicle placed in the scene (owned by the master client 0) whose copy on client 1 is fed poses
// by hand, as its stream reader does.
class Vehicle : public ::testing::Test {
 protected:
  Vehicle() : room({.teams = {TeamID::None, TeamID::None}}) {
    for (size_t i = 0; i < 2; ++i) {
      engine::World& world = room.sim.World(i);
      engine::World::SpawnBatch batch(world);
      engine::GameObject& car = world.CreateObject("Car");
      // The same id on both clients makes the two cars one networked object.
      car.AddComponent<service::NetViewComponent>().viewId = 7;
      cars.push_back(&car.AddComponent<character::SmoothMove>());
    }
    room.sim.Step();
  }

  double Time() { return room.sim.Client(1).Time(); }
  void RunTo(double time) {
    room.sim.RunUntil([&] { return Time() >= time; });
  }
  engine::Transform& Copy() { return cars[1]->transform(); }

  CombatRoom room;
  std::vector<character::SmoothMove*> cars;
};

TEST_F(Vehicle, TheCopyShowsThePoseOfAFifthOfASecondAgoBetweenTwoSamplesAndHoldsTheNewest) {
  // From 350 to 10 degrees the short way is 20 degrees through 0, which the yaw check in the loop
  // relies on.
  cars[1]->AddStreamPack(Vec3(0, 0, 0), Quat::Euler(0, 350, 0));
  const double first = cars[1]->BufferedPositions.back().time;
  room.sim.Step();
  EXPECT_EQ(Copy().position(), Vec3(0, 0, 0)) << "a single sample is shown at once";
  RunTo(first + 0.1);
  cars[1]->AddStreamPack(Vec3(10, 0, 0), Quat::Euler(0, 10, 0));
  const double second = cars[1]->BufferedPositions.back().time;
  room.sim.Step();
  EXPECT_EQ(Copy().position(), Vec3(0, 0, 0)) << "both samples are newer than the render time";

  int blended = 0;
  float lastX = 0;
  while (Time() - character::buffered_samples::INTERPOLATION_DELAY < second) {
    room.sim.Step();
    // The share of the way from the first sample to the second at the render time. With samples at
    // 0 and 0.1 and a delay of 0.2, time 0.25 renders 0.05, so t is 0.5 and x is 5.
    const double t = (Time() - character::buffered_samples::INTERPOLATION_DELAY - first) / (second - first);
    if (t <= 0 || t >= 1) continue;
    ++blended;
    const Vec3 at = Copy().position();
    EXPECT_NEAR(at.x, 10 * t, 1e-3);
    EXPECT_GE(at.x, lastX);
    lastX = at.x;
    const float yaw = Copy().eulerAngles().y;
    // Folds the yaw into its distance from 0, so 350 counts as 10. A turn the long way round would
    // pass 180 and exceed the limit.
    EXPECT_LE(yaw > 180 ? 360 - yaw : yaw, 10.01f) << "turns through 0, not round the back";
  }
  EXPECT_GT(blended, 3);
  room.Settle(0.5);
  EXPECT_EQ(Copy().position(), Vec3(10, 0, 0)) << "no guessing past the newest sample";
  EXPECT_NEAR(Copy().eulerAngles().y, 10, 0.01f);
}

TEST_F(Vehicle, TheDriversOwnVehicleIsLeftAlone) {
  cars[0]->transform().SetPosition(Vec3(3, 0, 0));
  // A sample at the origin would pull the car away from x = 3 if the owner's side used it.
  cars[0]->AddStreamPack(Vec3(0, 0, 0), Quat::Identity());
  room.Settle(0.5);
  EXPECT_EQ(cars[0]->transform().position(), Vec3(3, 0, 0));
}

TEST(RotateObjectSync, SpinsAboutTheWorldsUpAxisThroughItsOwnPosition) {
  CharacterWorld w;
  engine::GameObject& wheel = w.world().CreateObject("Wheel");
  wheel.transform().SetPositionAndRotation(Vec3(1, 2, 3), Quat::Euler(20, 0, 0));
  wheel.AddComponent<character::RotateObjectSync>().speed = 30;
  const Vec3 forward = wheel.transform().forward();
  w.Frames(180);  // 3 s at 30 degrees per second
  EXPECT_EQ(wheel.transform().position(), Vec3(1, 2, 3));
  const Vec3 turned = wheel.transform().forward();
  // A spin about the wheel's own tilted axis would change the height of its forward vector; one
  // about the world's up axis keeps it. After 90 degrees the old z has become x and the old x has
  // become -z.
  EXPECT_NEAR(turned.y, forward.y, 1e-4f) << "the tilt stays";
  EXPECT_NEAR(turned.x, forward.z, 1e-3f);
  EXPECT_NEAR(turned.z, -forward.x, 1e-3f);
}

}  // namespace
}  // namespace charactertest
