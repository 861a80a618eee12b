/*
 * Checks how bodies move: falling, sleeping, forces, constraints, compound shapes, kinematic
 * pushing, teleports and repeatable runs. Each test sets up a small scene, steps it by DT and
 * compares poses or velocities with values worked out from the inputs. Gravity is switched off
 * where a speed must come from the push alone, and objects made in a loop are destroyed before the
 * next case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FallsWithTheWorldsGravityAndRestsOnTheFloor) {
  struct Case {
    float gravity;
    float heightAfterHalfSecond;  // 5 - g t^2 / 2, give or take the integration step
  };
  for (const Case& c : {Case{-9.81f, 3.77f}, Case{-20.0f, 2.5f}, Case{0.0f, 5.0f}}) {
    // Each case has a world of its own, so its gravity and objects do not reach the fixture's
    // world, which is used after the loop.
    World other;
    Physics& physics = other.Get<Physics>();
    physics.SetGravity(Vec3(0, c.gravity, 0));
    GameObject& floor = other.CreateObject("Floor");
    floor.transform().SetPosition(Vec3(0, -50.5f, 0));
    floor.AddComponent<BoxCollider>().SetSize(Vec3(10, 1, 10));
    GameObject& ball = other.CreateObject("Ball");
    ball.transform().SetPosition(Vec3(0, 5, 0));
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    for (int frame = 0; frame < 25; ++frame) other.Step(DT);
    // The tolerance covers the error of stepping. If speed is updated before position, 25 steps at
    // -20 fall 20 * 0.0004 * 325 = 2.6 instead of the exact 2.5.
    EXPECT_NEAR(ball.transform().position().y, c.heightAfterHalfSecond, 0.15f) << "gravity " << c.gravity;
  }
  AddFloor();
  GameObject& ball = AddBall("Ball", Vec3(0, 3, 0));
  Run(3);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, ASleepingBodyWakesOnAddForce) {
  AddFloor();
  GameObject& ball = AddBall("Ball", Vec3(0, 0.5f, 0));
  auto& body = *ball.GetComponent<Rigidbody>();
  Run(3);
  // Without this the check after AddForce would also pass for a body that had never slept.
  ASSERT_TRUE(body.IsSleeping());
  body.AddForce(Vec3(0, 500, 0));
  // Checked before any step, so AddForce itself has to wake the body.
  EXPECT_FALSE(body.IsSleeping());
  Run(0.1f);
  // A force of 500 on 1 kg for one step of 0.02 gives a speed of about 10 upwards, which lifts the
  // ball far past 0.6 in the five steps.
  EXPECT_GT(ball.transform().position().y, 0.6f);
}

TEST_F(BodyTest, ForceModesChangeTheVelocityByTheirRules) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step with 10 along x on a 2 kg body
  };
  physics.SetGravity(Vec3::Zero());
  // With 10 applied to 2 kg for 0.02 s, Force gives 10 * 0.02 / 2 = 0.1 and Acceleration 10 * 0.02
  // = 0.2, leaving out the mass. Impulse gives 10 / 2 = 5, leaving out the time, and
  // VelocityChange leaves out both.
  for (const Case& c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                        Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
    GameObject& ball = AddBall("Ball", Vec3(0, 10, 0), 0.5f, 2.0f);
    ball.GetComponent<Rigidbody>()->AddForce(Vec3(10, 0, 0), c.mode);
    world.Step(DT);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().x, c.expectedSpeed, 1e-4f)
        << "mode " << static_cast<int>(c.mode);
    // The next ball starts at the same place and would otherwise overlap this one.
    world.Destroy(ball);
  }
}

TEST_F(BodyTest, FrozenRotationStopsAnOffCentrePushFromSpinning) {
  physics.SetGravity(Vec3::Zero());
  for (RigidbodyConstraints constraints :
       {RigidbodyConstraints::None, RigidbodyConstraints::FreezeRotation}) {
    GameObject& box = AddBox("Box", Vec3(0, 10, 0), Vec3::One());
    auto& body = box.AddComponent<Rigidbody>();
    body.SetConstraints(constraints);
    // The push along z acts 0.5 to the side of the centre, an angular impulse of 5 * 0.5 = 2.5
    // about y. Freezing rotation must remove the spin but leave the forward speed of 5, as checked
    // for both cases below.
    body.AddForceAtPosition(Vec3(0, 0, 5), Vec3(0.5f, 10, 0), ForceMode::Impulse);
    world.Step(DT);
    const float spin = body.angularVelocity().Magnitude();
    if (constraints == RigidbodyConstraints::None) {
      EXPECT_GT(spin, 1.0f);
    } else {
      EXPECT_EQ(spin, 0.0f);
    }
    EXPECT_NEAR(body.velocity().z, 5.0f, 1e-4f);
    world.Destroy(box);
  }
}

TEST_F(BodyTest, CollidersBelowTheBodyMoveWithItAndSetItsCentreOfMass) {
  GameObject& root = world.CreateObject("Root");
  root.transform().SetPosition(Vec3(0, 10, 0));
  auto& body = root.AddComponent<Rigidbody>();
  root.AddComponent<BoxCollider>();
  GameObject& arm = world.CreateObject("Arm", &root.transform());
  arm.transform().SetLocalPosition(Vec3(2, 0, 0));
  auto& armBox = arm.AddComponent<BoxCollider>();
  EXPECT_EQ(armBox.attachedRigidbody(), &body);
  // Two equal boxes at x = 0 and x = 2 balance at x = 1.
  EXPECT_NEAR(body.centerOfMass().x, 1.0f, 1e-5f);
  body.SetCenterOfMass(Vec3(0.5f, 0, 0));
  EXPECT_NEAR(body.worldCenterOfMass().x, 0.5f, 1e-5f);

  Run(0.5f);
  EXPECT_LT(root.transform().position().y, 9.0f);
  EXPECT_NEAR(armBox.bounds().center.y, root.transform().position().y, 1e-3f);
  EXPECT_NEAR(armBox.bounds().center.x, 2.0f, 1e-3f);
}

TEST_F(BodyTest, AKinematicBodyGoesWhereItIsMovedAndPushesDynamicBodies) {
  AddFloor();
  GameObject& pusher = AddBox("Pusher", Vec3(-2, 0.5f, 0), Vec3::One());
  auto& body = pusher.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  GameObject& ball = AddBall("Ball", Vec3(0, 0.5f, 0));
  for (int frame = 1; frame <= 100; ++frame) {
    // Worked out from the frame number rather than added up, so rounding does not build up: frame
    // 100 gives -2 + 5 = 3. Each step moves 0.05, a speed of 2.5.
    body.MovePosition(Vec3(-2 + 0.05f * static_cast<float>(frame), 0.5f, 0));
    world.Step(DT);
  }
  EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-4f);
  // The pusher's front face ends at 3.5, so a ball of radius 0.5 touching it would have its centre
  // at 4; the limit leaves some slack.
  EXPECT_GT(ball.transform().position().x, 3.4f);
}

TEST_F(BodyTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
  physics.SetGravity(Vec3::Zero());
  GameObject& ball = AddBall("Ball", Vec3::Zero());
  auto& body = *ball.GetComponent<Rigidbody>();
  body.SetVelocity(Vec3(1, 0, 0));
  world.Step(DT);
  // This also puts x back to 0 after the first step had moved it to 0.02. The next step adds 1 *
  // 0.02 again, so x would stay at 0 if the teleport had cleared the velocity.
  ball.transform().SetPosition(Vec3(0, 20, 0));
  world.Step(DT);
  EXPECT_NEAR(ball.transform().position().y, 20.0f, 1e-5f);
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-5f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

// A pile of boxes and balls, thrown about: the poses it ends in.
std::vector<float> RunPile() {
  // A new world for each call, so nothing carries over from one run to the next.
  World world;
  world.Get<Physics>();
  GameObject& floor = world.CreateObject("Floor");
  floor.transform().SetPosition(Vec3(0, -0.5f, 0));
  floor.AddComponent<BoxCollider>().SetSize(Vec3(30, 1, 30));
  std::vector<Transform*> pieces;
  for (int i = 0; i < 16; ++i) {
    GameObject& piece = world.CreateObject("Piece");
    const float f = static_cast<float>(i);
    piece.transform().SetPosition(
        Vec3(0.3f * static_cast<float>(i % 3), 0.6f + 1.1f * f, 0.2f * static_cast<float>(i % 2)));
    // Uneven tilts and the small sideways offsets above make the pile topple, so the run goes
    // through many contacts in which a difference in order or rounding could grow.
    piece.transform().SetEulerAngles(Vec3(7 * f, 13 * f, 3 * f));
    auto& body = piece.AddComponent<Rigidbody>();
    body.SetMass(1 + 0.25f * f);
    if (i % 2 == 0) {
      piece.AddComponent<BoxCollider>().SetSize(Vec3(1, 0.8f, 1.2f));
    } else {
      piece.AddComponent<SphereCollider>().SetRadius(0.45f);
    }
    if (i == 5) body.AddForce(Vec3(4, 2, -3), ForceMode::Impulse);
    pieces.push_back(&piece.transform());
  }
  for (int frame = 0; frame < 150; ++frame) world.Step(DT);
  std::vector<float> poses;
  for (const Transform* t : pieces) {
    const Vec3 p = t->position();
    const Quat q = t->rotation();
    // Copies seven floats per piece, 112 in all, because the transforms go away with the local
    // world on return.
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

TEST(BodyDeterminism, TheSameScriptedRunGivesBitIdenticalPoses) {
  const std::vector<float> first = RunPile();
  const std::vector<float> second = RunPile();
  // memcmp below reads the first run's size from both buffers, so the sizes must match.
  ASSERT_EQ(first.size(), second.size());
  // Compares bits, not values: a difference in the last digit, or 0 against -0, fails.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace physicstest
