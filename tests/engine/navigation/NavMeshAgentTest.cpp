/*
 * Drives agents over a baked floor with a wall, advancing the world in fixed steps and reading
 * back position, velocity and path state. The fixture bakes the mesh first, Spawn places an agent
 * on it with Warp, and the test then sets a destination and steps until the path is gone. Later
 * tests replace or clear the mesh while an agent has a path. Loops have a frame limit, so an agent
 * that gets stuck fails the test instead of hanging it.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/TestGeometry.h"

namespace engine {
namespace {

// Fifty steps make one simulated second.
constexpr float FRAME = 0.02f;

class NavMeshAgentTest : public ::testing::Test {
 protected:
  // The mesh has to exist before Spawn, because Warp succeeds only for a point that can be placed
  // on it.
  void SetUp() override {
    const testing::TriangleSoup soup = testing::FloorWithWall();
    ASSERT_TRUE(world.Get<NavMesh>().Bake(soup.vertices, soup.triangles, NavMeshSettings{}));
  }

  NavMeshAgent& Spawn(const Vec3& position) {
    GameObject& object = world.CreateObject("walker");
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    EXPECT_TRUE(agent.Warp(position));
    return agent;
  }

  // Steps until the agent has no path left; the number of frames, or -1 after maxFrames.
  int WalkToEnd(NavMeshAgent& agent, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      world.Step(FRAME);
      if (!agent.hasPath()) return frame;
    }
    return -1;
  }

  // Members are built in this order and destroyed in reverse, so the scope always refers to a
  // living world.
  World world;
  World::Scope scope{world};
};

TEST_F(NavMeshAgentTest, ReachesTheDestinationAtItsSpeed) {
  struct Case {
    float speed;
    float stoppingDistance;
  };
  for (const Case c : {Case{4, 0}, Case{8, 1.5f}}) {
    NavMeshAgent& agent = Spawn(Vec3(-8, 0, -8));
    agent.speed = c.speed;
    // At 50 units per second squared, reaching speed 8 takes 0.16 seconds, or 8 frames, which
    // keeps the allowance for speeding up small.
    agent.acceleration = 50;
    agent.stoppingDistance = c.stoppingDistance;
    const Vec3 target(-8, 0, 8);
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_FALSE(agent.pathPending());
    EXPECT_NEAR(agent.remainingDistance(), 16.0f, 0.1f);

    float topSpeed = 0;
    int frames = 0;
    while (agent.hasPath() && frames < 2000) {
      world.Step(FRAME);
      ++frames;
      topSpeed = std::fmax(topSpeed, agent.velocity().Magnitude());
      EXPECT_LE(agent.velocity().Magnitude(), c.speed + 1e-3f);
    }
    // 16 units at full speed, plus the time to speed up and brake.
    const float walk = (16.0f - c.stoppingDistance) / c.speed;
    // Speed 4 over 16 units takes 4 seconds, so 200 to 220 frames pass. Speed 8 with a stopping
    // distance of 1.5 covers 14.5 units, so 90 to 110 pass.
    EXPECT_LE(frames, static_cast<int>(walk / FRAME) + 20) << c.speed;
    EXPECT_GE(frames, static_cast<int>(walk / FRAME)) << c.speed;
    EXPECT_NEAR(topSpeed, c.speed, 1e-3f);
    const Vec3 position = agent.transform().position();
    // Height is left out because the mesh surface may lie slightly off the floor.
    EXPECT_NEAR(Vec3::Distance(Vec3(position.x, 0, position.z), target), c.stoppingDistance, 0.01f);
    EXPECT_EQ(agent.velocity(), Vec3::Zero());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    world.Destroy(agent.gameObject());
  }
}

TEST_F(NavMeshAgentTest, WalksAroundTheWallOnTheFloor) {
  NavMeshAgent& agent = Spawn(Vec3(1, 0, -5));
  agent.speed = 6;
  ASSERT_TRUE(agent.SetDestination(Vec3(-2, 0, 5)));
  for (int frame = 0; frame < 1000 && agent.hasPath(); ++frame) {
    world.Step(FRAME);
    const Vec3 p = agent.transform().position();
    // The wall reaches 6 in x and 0.5 in z from the origin, so this also demands a clearance of
    // 0.2 around it. ASSERT ends the test at the first bad frame.
    ASSERT_FALSE(std::fabs(p.x) < 6.2f && std::fabs(p.z) < 0.7f) << "in the wall at " << p.x << " " << p.z;
    ASSERT_NEAR(p.y, 0.0f, 0.15f);
  }
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(Vec3::Distance(agent.transform().position(), Vec3(-2, 0, 5)), 0.2f);
}

TEST_F(NavMeshAgentTest, FollowsASlopeUp) {
  testing::TriangleSoup ramp;  // rises 1 in 4 along z
  ramp.AddQuad(Vec3(0, 2, 0), Vec3(0, 2, 8), Vec3(4, 0, 0));
  // This bake replaces the fixture's floor and wall. The surface follows y = 2 + z / 4, which
  // gives 0.5 at the start, z = -6, and 3.5 at the goal, z = 6.
  ASSERT_TRUE(world.Get<NavMesh>().Bake(ramp.vertices, ramp.triangles, NavMeshSettings{}));
  NavMeshAgent& agent = Spawn(Vec3(0, 0.5f, -6));
  ASSERT_TRUE(agent.SetDestination(Vec3(0, 3.5f, 6)));
  for (int frame = 0; frame < 1000 && agent.hasPath(); ++frame) {
    world.Step(FRAME);
    const Vec3 p = agent.transform().position();
    // Within two height steps of the ramp: the grid step plus the sampling error of the surface.
    ASSERT_NEAR(p.y, 2.0f + p.z * 0.25f, 0.2f) << "at z " << p.z;
  }
  EXPECT_FALSE(agent.hasPath());
  EXPECT_NEAR(agent.transform().position().z, 6.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, StopHaltsAndResumeWalksOn) {
  NavMeshAgent& agent = Spawn(Vec3(-8, 0, -8));
  ASSERT_TRUE(agent.SetDestination(Vec3(-8, 0, 8)));
  for (int i = 0; i < 30; ++i) world.Step(FRAME);
  ASSERT_GT(agent.velocity().Magnitude(), 0.0f);

  agent.Stop();
  const Vec3 stoppedAt = agent.transform().position();
  for (int i = 0; i < 30; ++i) world.Step(FRAME);
  EXPECT_TRUE(agent.isStopped());
  EXPECT_TRUE(agent.hasPath());
  // Exact equality rules out any coasting after Stop: the agent may not drift even slightly during
  // the 30 frames.
  EXPECT_EQ(agent.transform().position(), stoppedAt);
  EXPECT_EQ(agent.velocity(), Vec3::Zero());

  agent.Resume();
  EXPECT_FALSE(agent.isStopped());
  // WalkToEnd returns -1 on a timeout, so a positive count means that the kept path was finished
  // without a new SetDestination.
  EXPECT_GT(WalkToEnd(agent, 1000), 0);
  EXPECT_NEAR(agent.transform().position().z, 8.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, PointsOffTheMeshAreRefused) {
  NavMeshAgent& agent = Spawn(Vec3(-8, 0, -8));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(Vec3(50, 0, 50)));
  EXPECT_FALSE(agent.SetDestination(Vec3(0, 1.5f, 0)));  // inside the wall
  EXPECT_FALSE(agent.hasPath());

  // A refused destination leaves the path it had.
  ASSERT_TRUE(agent.SetDestination(Vec3(-8, 0, 8)));
  EXPECT_FALSE(agent.SetDestination(Vec3(50, 0, 50)));
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.destination().z, 8.0f, 0.01f);

  // A failed Warp still moves the object to the requested point. It leaves the agent off the mesh
  // and without a path, and even a reachable destination is then refused.
  EXPECT_FALSE(agent.Warp(Vec3(50, 0, 50)));
  EXPECT_EQ(agent.transform().position(), Vec3(50, 0, 50));
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.SetDestination(Vec3(-8, 0, 8)));

  // The point lies one unit above the floor, and the agent is brought down to the surface.
  EXPECT_TRUE(agent.Warp(Vec3(-8, 1, -8)));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsTheNextCornerAtItsAngularSpeed) {
  NavMeshAgent& agent = Spawn(Vec3(-8, 0, -8));
  agent.angularSpeed = 90;
  // Facing directly away from the goal makes the turn a full 180 degrees.
  agent.transform().SetForward(Vec3::Back());
  ASSERT_TRUE(agent.SetDestination(Vec3(-8, 0, 8)));

  world.Step(FRAME);  // Start
  const Quat before = agent.transform().rotation();
  world.Step(FRAME);
  // One frame at 90 degrees per second turns 1.8 degrees.
  EXPECT_NEAR(Quat::Angle(before, agent.transform().rotation()), 90 * FRAME, 0.01f);
  // The half turn needs 2 seconds, or 100 frames, so 150 leave room to settle.
  for (int i = 0; i < 150; ++i) world.Step(FRAME);
  EXPECT_NEAR(Vec3::Angle(agent.transform().forward(), Vec3::Forward()), 0.0f, 0.1f);

  agent.updateRotation = false;
  agent.transform().SetForward(Vec3::Right());
  world.Step(FRAME);
  EXPECT_NEAR(Vec3::Angle(agent.transform().forward(), Vec3::Right()), 0.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, FindsItsWayAgainOnANewMesh) {
  NavMeshAgent& agent = Spawn(Vec3(-8, 0, -8));
  ASSERT_TRUE(agent.SetDestination(Vec3(8, 0, 8)));
  const testing::TriangleSoup open = [] {
    testing::TriangleSoup soup;
    soup.AddFloor(-10, 10, -10, 10);
    return soup;
  }();
  // The path was planned around the wall on the old mesh. The agent must still arrive after the
  // mesh is swapped, with no new SetDestination from the test.
  ASSERT_TRUE(world.Get<NavMesh>().Bake(open.vertices, open.triangles, NavMeshSettings{}));
  EXPECT_GT(WalkToEnd(agent, 1000), 0);
  EXPECT_LT(Vec3::Distance(agent.transform().position(), Vec3(8, 0.1f, 8)), 0.15f);

  ASSERT_TRUE(agent.SetDestination(Vec3(-8, 0, -8)));
  // With no mesh left to walk on, the next step has to drop the path.
  world.Get<NavMesh>().Clear();
  world.Step(FRAME);
  EXPECT_FALSE(agent.hasPath());
}

}  // namespace
}  // namespace engine
