/*
 * Each test builds a small scene, steps a world and compares what the physics reported with what
 * must have happened. EventLog components record trigger and collision events as text such as
 * "enter Zone", so a count for "enter" takes in whichever partner it was, while a count for "enter
 * Zone" is about one. Impacts are also kept as Collision records with velocity and contacts.
 * Checks placed after a run cover events raised by stepping; those placed right after a Destroy or
 * SetActive demand that the event came within that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"

namespace physicstest {
namespace {

using EventsTest = PhysicsTest;

TEST_F(EventsTest, ABodyFallingThroughATriggerGetsEnterStayAndExitOnceEach) {
  GameObject& zone = AddBox("Zone", Vec3::Zero(), Vec3(4, 1, 4), true);
  auto& zoneLog = zone.AddComponent<EventLog>();
  GameObject& ball = AddBall("Ball", Vec3(0, 3, 0));
  auto& ballLog = ball.AddComponent<EventLog>();
  Run(2);

  // Both sides of the overlap must tell the same story, each naming the other object.
  for (const auto& [log, other] :
       {std::pair{&zoneLog, std::string("Ball")}, std::pair{&ballLog, std::string("Zone")}}) {
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->Count("exit"), 1);
    // The number of stays depends on how many steps the ball spends inside, so only a lower bound
    // is fixed.
    EXPECT_GE(log->Count("stay"), 1);
    ASSERT_FALSE(log->events.empty());
    // With the enter first and the exit last, no stay can come before the overlap begins or after
    // it ends.
    EXPECT_EQ(log->events.front(), "enter " + other);
    EXPECT_EQ(log->events.back(), "exit " + other);
  }
  EXPECT_LT(ball.transform().position().y, -3.0f);  // a trigger holds nothing up
}

TEST_F(EventsTest, AColliderThatGoesAwayEndsItsOverlapsAtOnce) {
  // Without gravity the ball hangs in the middle of the zone, so only its removal can end the
  // overlap.
  physics.SetGravity(Vec3::Zero());
  for (const bool destroy : {false, true}) {
    GameObject& zone = AddBox("Zone", Vec3::Zero(), Vec3(4, 4, 4), true);
    auto& zoneLog = zone.AddComponent<EventLog>();
    GameObject& ball = AddBall("Ball", Vec3::Zero());
    Run(0.1f);
    ASSERT_EQ(zoneLog.Count("enter"), 1);
    if (destroy) {
      world.Destroy(ball);
    } else {
      ball.SetActive(false);
    }
    // No step runs between the removal and this check, so the exit has to be raised inside Destroy
    // or SetActive itself.
    EXPECT_EQ(zoneLog.Count("exit"), 1) << (destroy ? "destroyed" : "deactivated");
    // The next run must add nothing: neither a late stay nor a second exit for the ball that is
    // gone.
    const size_t seen = zoneLog.events.size();
    Run(0.1f);
    EXPECT_EQ(zoneLog.events.size(), seen);
    world.Destroy(zone);
    // In the destroy round the ball no longer exists here; only the deactivated one is left to
    // clear away.
    if (!destroy) world.Destroy(ball);
  }
}

// Switches another object off when its own object leaves a trigger.
class DeactivateOnExit : public Component {
 public:
  GameObject* victim = nullptr;
  void OnTriggerExit(Collider&) override {
    // The pointer is cleared before the call because switching the victim off can raise further
    // exits while this one is still being handled.
    if (victim) std::exchange(victim, nullptr)->SetActive(false);
  }
};

TEST_F(EventsTest, ATriggerThatGoesAwayEndsTheOverlapOfEveryoneInsideEvenOfOneSwitchedOffMeanwhile) {
  physics.SetGravity(Vec3::Zero());
  GameObject& zone = AddBox("Zone", Vec3::Zero(), Vec3(4, 4, 4), true);
  GameObject& first = AddBall("First", Vec3(-1, 0, 0));
  GameObject& second = AddBall("Second", Vec3(1, 0, 0));
  GameObject& third = AddBall("Third", Vec3(0, 1, 0));
  auto& firstLog = first.AddComponent<EventLog>();
  // First's exit switches Second off while the zone's removal is still ending its overlaps, so the
  // set of objects inside changes midway. Third must get its exit all the same.
  first.AddComponent<DeactivateOnExit>().victim = &second;
  auto& thirdLog = third.AddComponent<EventLog>();
  Run(0.1f);
  ASSERT_EQ(firstLog.Count("enter Zone"), 1);
  ASSERT_EQ(thirdLog.Count("enter Zone"), 1);

  world.Destroy(zone);
  EXPECT_EQ(firstLog.Count("exit Zone"), 1);
  EXPECT_EQ(thirdLog.Count("exit Zone"), 1);
}

TEST_F(EventsTest, ACharacterNeverMeetsTheTriggerItCarriesButOthersDo) {
  auto addCharacter = [&](const std::string& name, const Vec3& position) -> GameObject& {
    GameObject& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<CharacterController>().SetCenter(Vec3(0, 1, 0));
    object.AddComponent<EventLog>();
    GameObject& hitBox = world.CreateObject(name + "HitBox");
    hitBox.transform().SetParent(&object.transform(), false);
    hitBox.transform().SetLocalPosition(Vec3(0, 1, 0));
    auto& box = hitBox.AddComponent<BoxCollider>();
    box.SetSize(Vec3(0.8f, 1.6f, 0.8f));
    box.SetIsTrigger(true);
    return object;
  };
  // The two start 5 apart, so an enter in Carrier's log during the first run could only come from
  // its own hit box.
  GameObject& carrier = addCharacter("Carrier", Vec3::Zero());
  GameObject& visitor = addCharacter("Visitor", Vec3(5, 0, 0));
  Run(0.1f);
  EXPECT_EQ(carrier.GetComponent<EventLog>()->Count("enter"), 0);

  // Carrier's hit box reaches from x = -0.4 to 0.4, so a visitor centred at 0.5 has its capsule
  // inside it.
  visitor.transform().SetPosition(Vec3(0.5f, 0, 0));
  Run(0.1f);
  EXPECT_EQ(visitor.GetComponent<EventLog>()->Count("enter CarrierHitBox"), 1);
  EXPECT_EQ(visitor.GetComponent<EventLog>()->Count("enter VisitorHitBox"), 0);
}

TEST_F(EventsTest, ATriggerBlindToStaticCollidersMeetsOnlyWhatMoves) {
  // The first round proves that the sensor really reaches the floor, so the missing enter in the
  // second is due to the setting alone.
  for (const bool meetsStatic : {true, false}) {
    SCOPED_TRACE(meetsStatic ? "meets static colliders" : "blind to them");
    GameObject& floor = AddFloor();
    // A parked car's boarding sensor: a trigger on a kinematic body, half sunk into the floor.
    GameObject& car = world.CreateObject("Car");
    car.transform().SetPosition(Vec3(0, 0.5f, 0));
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& sensor = world.CreateObject("Sensor");
    sensor.transform().SetParent(&car.transform(), false);
    auto& box = sensor.AddComponent<BoxCollider>();
    // Centred at y = 0.5 and 2 high, the sensor spans -0.5 to 1.5 and so cuts the floor's top at
    // 0.
    box.SetSize(Vec3(4, 2, 4));
    box.SetIsTrigger(true);
    box.SetMeetsStatic(meetsStatic);
    auto& log = sensor.AddComponent<EventLog>();
    GameObject& ball = AddBall("Ball", Vec3(0, 3, 0));
    Run(1);
    EXPECT_EQ(log.Count("enter Floor"), meetsStatic ? 1 : 0);
    EXPECT_EQ(log.Count("enter Ball"), 1) << "what moves still comes in";
    for (GameObject* object : {&floor, &car, &ball}) world.Destroy(*object);
    Run(0.1f);
  }
}

TEST_F(EventsTest, CollisionEnterReportsTheImpactOnceWithItsContact) {
  auto& floorLog = AddFloor().AddComponent<EventLog>();
  GameObject& ball = AddBall("Ball", Vec3(0, 5.5f, 0));
  auto& ballLog = ball.AddComponent<EventLog>();
  Run(2);  // falls 5 units, then rests

  // Falling 5 units gives sqrt(2 * 9.81 * 5), about 9.9. The tolerance of 0.4 leaves room for
  // stepping, as one step of 0.02 s changes the speed by about 0.2.
  const float impact = std::sqrt(2 * 9.81f * 5);
  ASSERT_EQ(ballLog.collisions.size(), 1u);
  const Collision& hit = ballLog.collisions[0];
  EXPECT_EQ(hit.gameObject->name(), "Floor");
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.relativeVelocity.y, impact, 0.4f);  // the floor, seen from the falling ball, comes up
  ASSERT_FALSE(hit.contacts.empty());
  // The normal points towards the object that gets the report: up for the ball, down for the floor
  // below.
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.1f);

  ASSERT_EQ(floorLog.collisions.size(), 1u);
  EXPECT_EQ(floorLog.collisions[0].rigidbody, ball.GetComponent<Rigidbody>());
  // The velocity is the other object's relative to the listener, so the floor sees the same impact
  // with the opposite sign.
  EXPECT_NEAR(floorLog.collisions[0].relativeVelocity.y, -impact, 0.4f);
  EXPECT_NEAR(floorLog.collisions[0].contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(EventsTest, CollisionExitReportsTheEndOfAContactOnBothSidesOnce) {
  auto& floorLog = AddFloor().AddComponent<EventLog>();
  GameObject& ball = AddBall("Ball", Vec3(0, 0.6f, 0));
  auto& ballLog = ball.AddComponent<EventLog>();
  Run(1);  // rests on the floor
  ASSERT_EQ(ballLog.Count("collision Floor"), 1);
  EXPECT_EQ(ballLog.Count("separate"), 0);

  // Thrown up at 5, the ball is back after 2 * 5 / 9.81, about 1 s. The check at 0.5 s thus falls
  // near the top, and the following 1.5 s leave time to land and settle.
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 5, 0));
  Run(0.5f);  // in the air
  EXPECT_EQ(ballLog.Count("separate Floor"), 1);
  EXPECT_EQ(floorLog.Count("separate Ball"), 1);
  Run(1.5f);  // back down and resting again
  EXPECT_EQ(ballLog.Count("collision Floor"), 2);
  EXPECT_EQ(ballLog.Count("separate"), 1);
}

TEST_F(EventsTest, IgnoredPairsAndLayersPassThroughEachOther) {
  enum class Rule { None, Pair, Layers, LayersRestored };
  for (Rule rule : {Rule::None, Rule::Pair, Rule::Layers, Rule::LayersRestored}) {
    // A fresh world for each rule keeps ignored pairs and layers from carrying over into the next
    // round.
    World other;
    Physics& rules = other.Get<Physics>();
    GameObject& floor = other.CreateObject("Floor");
    floor.SetLayer(9);
    floor.transform().SetPosition(Vec3(0, -0.5f, 0));
    auto& floorBox = floor.AddComponent<BoxCollider>();
    floorBox.SetSize(Vec3(10, 1, 10));
    GameObject& ball = other.CreateObject("Ball");
    ball.SetLayer(8);
    ball.transform().SetPosition(Vec3(0, 2, 0));
    ball.AddComponent<Rigidbody>();
    auto& ballShape = ball.AddComponent<SphereCollider>();
    auto& log = ball.AddComponent<EventLog>();
    if (rule == Rule::Pair) rules.IgnoreCollision(ballShape, floorBox);
    if (rule != Rule::None && rule != Rule::Pair) rules.IgnoreLayerCollision(8, 9);
    // The layers are named in the opposite order on purpose: a rule set for 8 and 9 must be lifted
    // through 9 and 8.
    if (rule == Rule::LayersRestored) rules.IgnoreLayerCollision(9, 8, false);
    // In 75 steps, 1.5 s, a ball that passes through drops about 11 units, far below -1, while a
    // held one rests above 0.
    for (int frame = 0; frame < 75; ++frame) other.Step(DT);

    const bool passes = rule == Rule::Pair || rule == Rule::Layers;
    EXPECT_EQ(ball.transform().position().y < -1.0f, passes) << "rule " << static_cast<int>(rule);
    EXPECT_EQ(log.collisions.empty(), passes) << "rule " << static_cast<int>(rule);
    EXPECT_EQ(rules.GetIgnoreCollision(ballShape, floorBox), rule == Rule::Pair);
    EXPECT_EQ(rules.GetIgnoreLayerCollision(9, 8), rule == Rule::Layers);
  }
}

TEST_F(EventsTest, TheObjectHoldingTheRigidbodyHearsOfItsChildColliders) {
  physics.SetGravity(Vec3::Zero());
  AddBox("Zone", Vec3::Zero(), Vec3(2, 2, 2), true);
  GameObject& car = world.CreateObject("Car");
  car.transform().SetPosition(Vec3(-5, 0, 0));
  auto& body = car.AddComponent<Rigidbody>();
  auto& carLog = car.AddComponent<EventLog>();
  // The car has no collider of its own, so its log can hear of the zone only through this child.
  GameObject& bumper = world.CreateObject("Bumper", &car.transform());
  bumper.AddComponent<BoxCollider>();
  auto& bumperLog = bumper.AddComponent<EventLog>();
  // At 10 per second the car goes from x = -5 to about 5, right across the zone between -1 and 1.
  body.SetVelocity(Vec3(10, 0, 0));
  Run(1);  // through the zone and out
  EXPECT_EQ(carLog.Count("enter"), 1);
  EXPECT_EQ(bumperLog.Count("enter"), 1);
  EXPECT_EQ(carLog.Count("exit"), 1);
}

}  // namespace
}  // namespace physicstest
