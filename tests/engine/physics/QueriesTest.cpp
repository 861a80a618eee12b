/*
 * Checks raycasts, linecasts, sweeps and overlaps against small scenes whose distances can be
 * worked out by hand, then layer names and the export of static geometry. Most tests share three
 * unit boxes in a row along +z that differ in layer and trigger flag, so one ray can show
 * filtering, order and range. Many query straight after the objects are made, while those that
 * move or rescale an object afterwards mostly sync or step first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace physicstest {
namespace {

// Along +z from the origin: a trigger on layer 1, a solid box on layer 0 and one on layer 2.
class QueriesTest : public PhysicsTest {
 protected:
  // Each box reaches 0.5 either side of its centre, so along z they span 2.5 to 3.5, 4.5 to 5.5
  // and 6.5 to 7.5. The distances expected below come from these faces.
  void SetUp() override {
    AddBox("Trigger", Vec3(0, 0, 3), Vec3::One(), true, 1);
    AddBox("Near", Vec3(0, 0, 5), Vec3::One(), false, 0);
    AddBox("Far", Vec3(0, 0, 7), Vec3::One(), false, 2);
  }
};

TEST_F(QueriesTest, RaycastHitsTheFirstColliderThatTheMaskAndTriggerOptionAllow) {
  struct Case {
    LayerMask mask;
    QueryTriggers triggers;
    const char* expected;  // nullptr: nothing
    float distance;
  };
  const Case cases[] = {
      {LayerMask::All(), QueryTriggers::Collide, "Trigger", 2.5f},
      {LayerMask::All(), QueryTriggers::Ignore, "Near", 4.5f},
      {LayerMask::All().Without(0), QueryTriggers::Ignore, "Far", 6.5f},
      {LayerMask::Of(2), QueryTriggers::Collide, "Far", 6.5f},
      {LayerMask::Of(3), QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    const std::optional<RaycastHit> hit =
        physics.Raycast(Vec3::Zero(), Vec3::Forward(), 100, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(hit) << "mask " << c.mask.value;
      continue;
    }
    ASSERT_TRUE(hit) << "mask " << c.mask.value;
    EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    // These boxes have no rigidbody, so the hit names the collider's own transform. With a body
    // above the collider it names the body's, as the car test below checks.
    EXPECT_EQ(hit->transform, &hit->collider->transform());
  }
  // The nearest face is at 2.5, so this ray ends 0.1 short of it.
  EXPECT_FALSE(physics.Raycast(Vec3::Zero(), Vec3::Forward(), 2.4f));
}

TEST_F(QueriesTest, RaycastAllListsEveryColliderNearestFirst) {
  std::vector<std::string> names;
  std::vector<float> distances;
  // Looking back from z = 10, the ray meets the faces at 7.5, 5.5 and 3.5, at distances 2.5, 4.5
  // and 6.5. That is the reverse of the order in which the boxes were made, so creation order
  // cannot pass for sorting.
  for (const RaycastHit& hit : physics.RaycastAll(Vec3(0, 0, 10), Vec3::Back())) {
    names.push_back(hit.collider->gameObject().name());
    distances.push_back(hit.distance);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Far", "Near", "Trigger"}));
  // Ends the test on a wrong count before the indexing below can read past the end.
  ASSERT_EQ(distances.size(), 3u);
  EXPECT_NEAR(distances[0], 2.5f, 1e-4f);
  EXPECT_NEAR(distances[2], 6.5f, 1e-4f);
  EXPECT_EQ(
      physics.RaycastAll(Vec3(0, 0, 10), Vec3::Back(), 100, LayerMask::All(), QueryTriggers::Ignore).size(),
      2u);
}

TEST_F(QueriesTest, LinecastStopsAtTheEndOfTheSegment) {
  EXPECT_FALSE(physics.Linecast(Vec3::Zero(), Vec3(0, 0, 2)));
  // Running from 10 down to 6, the segment meets the back of "Far" at 7.5 and ends before the back
  // of "Near" at 5.5. The normal points towards the start, hence +z.
  const std::optional<RaycastHit> hit = physics.Linecast(Vec3(0, 0, 10), Vec3(0, 0, 6), LayerMask::All());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Far");
  EXPECT_NEAR(hit->point.z, 7.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, 1.0f, 1e-4f);
}

TEST_F(QueriesTest, ARayStartingInsideAColliderDoesNotHitIt) {
  // The origin is the centre of "Near", so the ray leaves through that box's back face without a
  // hit and goes on to "Far".
  const std::optional<RaycastHit> hit = physics.Raycast(Vec3(0, 0, 5), Vec3::Forward());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Far");
}

TEST_F(PhysicsTest, RaysMeetEveryKindOfShapeExactlyWhereItsSurfaceIs) {
  // A barrier as long as a race track's, turned, a ball and a capsule post, each alone in its lane.
  GameObject& barrier = AddBox("Barrier", Vec3(0, 0.5f, 0), Vec3(180, 1, 1));
  barrier.transform().SetRotation(Quat::Euler(0, 30, 0));
  // Kinematic, so that gravity in the step below does not pull it out of its lane.
  AddBall("Ball", Vec3(0, 0.5f, 20), 1.5f).GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject& post = world.CreateObject("Post");
  post.transform().SetPosition(Vec3(0, 1, 40));
  post.AddComponent<CapsuleCollider>().SetRadius(0.5f);
  Run(0.02f);

  struct Case {
    Vec3 origin;
    Vec3 direction;
    const char* expected;
    Vec3 point;
    Vec3 normal;
  };
  // The barrier's side that faces the rays lies 0.5 from its centre line, which passes the origin.
  const Vec3 side = Quat::Euler(0, 30, 0) * Vec3::Back();
  // Solves side.x * x + side.z * z = 0.5 for z, the plane of the turned face. At x = 0, side.z is
  // -cos 30°, about -0.866, which gives z of about -0.577. The case at x = 60 lies about 69 along
  // the barrier, still short of its end at 90.
  auto onSide = [&](float x) { return Vec3(x, 0.5f, (0.5f - side.x * x) / side.z); };
  // Half the chord that a ray at y = 1.9 cuts through the ball, 1.4 above its centre: sqrt(2.25 -
  // 1.96) is about 0.54. The ray enters there at a shallow angle, where an error in the surface
  // shows up most.
  const float across = std::sqrt(1.5f * 1.5f - 1.4f * 1.4f);
  const Case cases[] = {
      {onSide(0) + Vec3(0, 0, -10), Vec3::Forward(), "Barrier", onSide(0), side},
      {onSide(60) + Vec3(0, 0, -10), Vec3::Forward(), "Barrier", onSide(60), side},
      {Vec3(-10, 1.9f, 20), Vec3::Right(), "Ball", Vec3(-across, 1.9f, 20), Vec3(-across, 1.4f, 0) / 1.5f},
      {Vec3(-10, 1, 40), Vec3::Right(), "Post", Vec3(-0.5f, 1, 40), Vec3::Left()},
  };
  for (const Case& c : cases) {
    const std::optional<RaycastHit> hit = physics.Raycast(c.origin, c.direction, 50);
    ASSERT_TRUE(hit) << c.expected;
    EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
    EXPECT_LT(Vec3::Distance(hit->point, c.point), 2e-3f) << c.expected;
    EXPECT_LT(Vec3::Distance(hit->normal, c.normal), 2e-3f) << c.expected;
  }
}

TEST_F(QueriesTest, OverlapSphereFindsWhatTouchesTheBall) {
  // Keeps the order of the results, so the comparisons below check order as well as membership.
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> result;
    for (const Collider* c : found) result.push_back(c->gameObject().name());
    return result;
  };
  // The ball spans z from 3 to 5, into the trigger, which ends at 3.5, and into "Near", which
  // starts at 4.5.
  EXPECT_EQ(names(physics.OverlapSphere(Vec3(0, 0, 4), 1.0f)), (std::vector<std::string>{"Trigger", "Near"}));
  EXPECT_EQ(names(physics.OverlapSphere(Vec3(0, 0, 4), 1.0f, LayerMask::All(), QueryTriggers::Ignore)),
            (std::vector<std::string>{"Near"}));
  // The centre is 0.5 from both neighbouring faces, so a radius of 0.4 touches neither.
  EXPECT_EQ(names(physics.OverlapSphere(Vec3(0, 0, 6), 0.4f)), std::vector<std::string>{});
  EXPECT_EQ(names(physics.OverlapSphere(Vec3(0, 0, 6), 2.0f, LayerMask::Of(2))),
            (std::vector<std::string>{"Far"}));
}

TEST_F(QueriesTest, SweptShapesStopWhereTheyFirstTouch) {
  const std::optional<RaycastHit> ball =
      physics.SphereCast(Vec3::Zero(), 0.5f, Vec3::Forward(), 100, LayerMask::All(), QueryTriggers::Ignore);
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->collider->gameObject().name(), "Near");
  // The distance is how far the centre travels: the face at 4.5 less the radius 0.5.
  EXPECT_NEAR(ball->distance, 4.0f, 1e-3f);
  // Upright above the boxes a capsule passes over them; lying across x it hits the near one.
  EXPECT_FALSE(physics.CapsuleCast(Vec3(0, 1.2f, 0), Vec3(0, 3, 0), 0.4f, Vec3::Forward()));
  // The upright capsule reaches down to 1.2 - 0.4 = 0.8, clear of the box tops at 0.5. This one
  // has its axis at y = 0.3, level with the face, so it stops at 4.5 - 0.4 = 4.1.
  const std::optional<RaycastHit> capsule =
      physics.CapsuleCast(Vec3(-1, 0.3f, 0), Vec3(1, 0.3f, 0), 0.4f, Vec3::Forward(), 100, LayerMask::Of(0));
  ASSERT_TRUE(capsule);
  EXPECT_EQ(capsule->collider->gameObject().name(), "Near");
  EXPECT_NEAR(capsule->distance, 4.1f, 1e-3f);
}

TEST_F(QueriesTest, HitsOnAPartOfARigidBodyNameTheBody) {
  GameObject& car = world.CreateObject("Car");
  car.transform().SetPosition(Vec3(0, 5, 0));
  auto& body = car.AddComponent<Rigidbody>();
  GameObject& door = world.CreateObject("Door", &car.transform());
  door.AddComponent<CapsuleCollider>();
  const std::optional<RaycastHit> hit = physics.Raycast(Vec3(0, 10, 0), Vec3::Down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &door);
  EXPECT_EQ(hit->rigidbody, &body);
  EXPECT_EQ(hit->transform, &car.transform());
  // The default capsule reaches 1 above its centre at y = 5, so a ray from y = 10 travels 4.
  EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

TEST_F(QueriesTest, QueriesSeeMovedCollidersAfterTheStep) {
  GameObject& mover = AddBox("Mover", Vec3(10, 0, 0), Vec3::One());
  mover.transform().SetPosition(Vec3(0, 0, 1));
  // No step runs in this test, so this call alone has to carry the move to the queries.
  physics.SyncTransforms();
  const std::optional<RaycastHit> hit = physics.Raycast(Vec3::Zero(), Vec3::Forward());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Mover");
}

TEST_F(QueriesTest, CollidersFollowTheScaleAndLayerOfTheirObject) {
  GameObject& near = *world.Find("Near");
  // Scaling the unit box by 3 along z makes its half length 1.5, so its front face moves from 4.5
  // to 5 - 1.5 = 3.5.
  near.transform().SetLocalScale(Vec3(1, 1, 3));
  near.SetLayer(4);
  world.Step(DT);
  const std::optional<RaycastHit> hit = physics.Raycast(Vec3::Zero(), Vec3::Forward(), 100, LayerMask::Of(4));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
  // With "Near" now on layer 4, nothing is left on layer 0; a hit would mean the old layer was
  // still in use.
  EXPECT_FALSE(physics.Raycast(Vec3::Zero(), Vec3::Forward(), 6, LayerMask::Of(0)));
}

TEST_F(PhysicsTest, LayerNamesBelongToTheWorld) {
  physics.SetLayerName(8, "Vehicles");
  EXPECT_EQ(physics.NameToLayer("Vehicles"), 8);
  EXPECT_EQ(physics.NameToLayer("Default"), 0);
  EXPECT_EQ(physics.NameToLayer("Nowhere"), -1);
  EXPECT_EQ(physics.LayerToName(8), "Vehicles");
  // The unknown name adds no bit to the mask and does not spoil the other two.
  EXPECT_EQ(physics.GetMask({"Vehicles", "Default", "Nowhere"}), LayerMask::Of(8).With(0));
  EXPECT_EQ(World().Get<Physics>().NameToLayer("Vehicles"), -1);
}

TEST_F(PhysicsTest, StaticGeometryGivesOutwardTrianglesOfSolidStaticColliders) {
  GameObject& wall = AddBox("Wall", Vec3(1, 2, 3), Vec3(2, 4, 6));
  wall.transform().SetEulerAngles(Vec3(0, 30, 0));
  AddBox("Zone", Vec3::Zero(), Vec3::One(), true);
  AddBall("Ball", Vec3(0, 9, 0));
  AddBox("Ignored", Vec3(0, -9, 0), Vec3::One(), false, 5);

  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  // The trigger, the ball with its dynamic body and the box on layer 5 must all be left out. Only
  // the wall remains: 8 corners and 12 triangles, hence 36 indices.
  physics.CollectStaticGeometry(vertices, triangles, LayerMask::All().Without(5));
  ASSERT_EQ(vertices.size(), 8u);
  ASSERT_EQ(triangles.size(), 36u);
  float area = 0;
  for (size_t i = 0; i < triangles.size(); i += 3) {
    const Vec3 a = vertices[triangles[i]], b = vertices[triangles[i + 1]], c = vertices[triangles[i + 2]];
    // The cross product points out of the side from which the winding is seen as front, and its
    // length is twice the triangle's area. A positive dot product with the direction from the
    // wall's centre to the triangle's middle means it faces outwards.
    const Vec3 normal = Vec3::Cross(b - a, c - a);
    EXPECT_GT(Vec3::Dot(normal, (a + b + c) / 3.0f - Vec3(1, 2, 3)), 0.0f) << "triangle " << i / 3;
    area += normal.Magnitude() * 0.5f;
  }
  // The faces measure 8, 24 and 12, two of each, 88 in all; turning the wall does not change that.
  // A missing or doubled triangle would.
  EXPECT_NEAR(area, 2 * (2 * 4 + 4 * 6 + 2 * 6), 1e-3f);

  // The same triangles as one mesh collider behave like the box.
  GameObject& copy = world.CreateObject("Copy");
  // The vertices are already in world space around (1, 2, 3), so this offset puts the copy's
  // centre at (21, 2, 3) and its top at y = 4, well away from the wall.
  copy.transform().SetPosition(Vec3(20, 0, 0));
  ASSERT_TRUE(copy.AddComponent<MeshCollider>().SetMesh(vertices, triangles));
  const std::optional<RaycastHit> hit = physics.Raycast(Vec3(21, 10, 3), Vec3::Down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &copy);
  EXPECT_NEAR(hit->point.y, 4.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  // Index 99 is out of range for 8 vertices, and SetMesh has to report that by returning false.
  EXPECT_FALSE(copy.GetComponent<MeshCollider>()->SetMesh(vertices, {0, 1, 99}));
}

}  // namespace
}  // namespace physicstest
