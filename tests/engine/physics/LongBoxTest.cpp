#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using LongBoxTest = PhysicsTest;

// Along the whole length of a race track's barrier and at every height of its face, balls and
// capsules swept into it stop where they touch it, square to it.
TEST_F(LongBoxTest, SweepsMeetABarrierFaceAlongItsWholeLength) {
  AddBox("Barrier", Vec3(0, 0.5f, 0), Vec3(180, 1, 1));  // its face at z = -0.5
  constexpr float RADIUS = 0.4f;
  int misses = 0;
  int tilted = 0;
  int cases = 0;
  for (float x = -89.5f; x <= 89.5f; x += 0.5f) {  // past seams every 15 from x = 7.5
    for (const float y : {0.05f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f}) {
      const Vec3 from(x, y, -5);
      const std::optional<RaycastHit> hits[] = {
          physics.SphereCast(from, RADIUS, Vec3::Forward(), 10),
          physics.CapsuleCast(from, from + Vec3(0, 1.2f, 0), RADIUS, Vec3::Forward(), 10),
          physics.CapsuleCast(from - Vec3(1, 0, 0), from + Vec3(1, 0, 0), RADIUS, Vec3::Forward(), 10),
      };
      for (const auto& hit : hits) {
        ++cases;
        if (!hit || std::fabs(hit->distance - (4.5f - RADIUS)) > 1e-3f) {
          ++misses;
        } else if (Vec3::Distance(hit->normal, Vec3::Back()) > 1e-3f) {
          ++tilted;
        }
      }
    }
  }
  EXPECT_EQ(misses, 0) << "of " << cases;
  EXPECT_EQ(tilted, 0) << "of " << cases;
}

// On a floor as big as a map's, made of pieces about 15.4 wide, balls and upright capsules dropped
// anywhere (between pieces and where four of them meet too) land on its top, square to it.
TEST_F(LongBoxTest, SweepsLandOnABigFloorAnywhere) {
  AddBox("Floor", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
  constexpr float RADIUS = 0.45f;
  for (float x = -99.0f; x <= 99.0f; x += 3.3f) {
    for (const float z : {-84.6f, -23.07f, -7.69f, 0.0f, 7.69f, 41.3f, 99.0f}) {
      const Vec3 from(x, 3, z);
      const std::optional<RaycastHit> hits[] = {
          physics.SphereCast(from, RADIUS, Vec3::Down(), 10),
          physics.CapsuleCast(from, from + Vec3(0, 1.1f, 0), RADIUS, Vec3::Down(), 10),
      };
      for (const auto& hit : hits) {
        ASSERT_TRUE(hit) << x << " " << z;
        EXPECT_NEAR(hit->distance, 3 - RADIUS, 1e-3f) << x << " " << z;
        // Right over a seam the normal may come from the edge of one piece, rounded by its margin,
        // touched at the same moment as the flat top of the other: it leans a little then.
        EXPECT_LT(Vec3::Distance(hit->normal, Vec3::Up()), 3e-3f) << x << " " << z;
      }
    }
  }
}

TEST_F(LongBoxTest, ARayStartingInsideALongBoxMeetsNoneOfItsPieces) {
  AddBox("Barrier", Vec3(0, 0.5f, 0), Vec3(180, 1, 1));
  EXPECT_FALSE(physics.Raycast(Vec3(-80, 0.5f, 0.2f), Vec3::Right(), 170));
  EXPECT_TRUE(physics.RaycastAll(Vec3(80, 0.9f, 0), Vec3(-1, 0, 0.001f), 170).empty());
  const std::optional<RaycastHit> hit = physics.Raycast(Vec3(-100, 0.5f, 0.2f), Vec3::Right(), 200);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
  EXPECT_LT(Vec3::Distance(hit->normal, Vec3::Left()), 1e-4f);
}

// A raft: a kinematic body whose parts are a ball, a long deck (three pieces for Bullet) and a box,
// in that order.
class RaftTest : public PhysicsTest {
 protected:
  void SetUp() override {
    GameObject& raft = world.CreateObject("Raft");
    raft.transform().SetPosition(Vec3(0, 2, 0));
    body = &raft.AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    AddPart("Buoy", Vec3(0, 0, 5)).AddComponent<SphereCollider>();
    deck = &AddPart("Deck", Vec3::Zero());
    deck->AddComponent<BoxCollider>().SetSize(Vec3(40, 0.5f, 4));  // its top at y = 2.25
    AddPart("Crate", Vec3(0, 0, -5)).AddComponent<BoxCollider>();
    Run(DT);
  }
  GameObject& AddPart(const std::string& name, const Vec3& position) {
    GameObject& part = world.CreateObject(name, &body->transform());
    part.transform().SetLocalPosition(position);
    logs.push_back(&part.AddComponent<EventLog>());
    return part;
  }

  Rigidbody* body = nullptr;
  GameObject* deck = nullptr;
  std::vector<EventLog*> logs;  // of the buoy, the deck and the crate
};

TEST_F(RaftTest, QueriesOnEveryPieceOfALongPartNameThePartAndTheBody) {
  for (const float lift : {0.0f, 1.0f}) {  // of the deck on the raft
    deck->transform().SetLocalPosition(Vec3(0, lift, 0));
    Run(DT);
    for (const float x : {-15.0f, 0.0f, 15.0f}) {
      const std::optional<RaycastHit> ray = physics.Raycast(Vec3(x, 10, 0), Vec3::Down());
      const std::optional<RaycastHit> ball = physics.SphereCast(Vec3(x, 10, 0), 0.5f, Vec3::Down());
      for (const auto& hit : {ray, ball}) {
        ASSERT_TRUE(hit) << x;
        EXPECT_EQ(hit->collider->gameObject().name(), "Deck") << x;
        EXPECT_EQ(hit->rigidbody, body) << x;
      }
      EXPECT_NEAR(ray->distance, 7.75f - lift, 1e-4f) << x;
      EXPECT_NEAR(ball->distance, 7.25f - lift, 1e-3f) << x;
      const std::vector<Collider*> touched = physics.OverlapSphere(Vec3(x, 2.5f + lift, 0), 0.3f);
      ASSERT_EQ(touched.size(), 1u) << x;
      EXPECT_EQ(touched[0]->gameObject().name(), "Deck") << x;
    }
    // Along the inside of the deck a ray meets none of its pieces.
    EXPECT_FALSE(physics.Raycast(Vec3(-19, 2 + lift, 0.3f), Vec3::Right(), 38));
    for (const auto& [z, name] : {std::pair{5.0f, "Buoy"}, std::pair{-5.0f, "Crate"}}) {
      const std::optional<RaycastHit> hit = physics.SphereCast(Vec3(0, 10, z), 0.2f, Vec3::Down());
      ASSERT_TRUE(hit) << name;
      EXPECT_EQ(hit->collider->gameObject().name(), name);
      EXPECT_NEAR(hit->distance, 7.3f, 1e-3f) << name;
    }
  }
}

TEST_F(RaftTest, BallsLandingOnEveryPieceOfALongPartHitThatPart) {
  std::vector<EventLog*> balls;
  for (const float x : {-15.0f, 0.0f, 15.0f}) {
    balls.push_back(&AddBall("Ball", Vec3(x, 4, 0), 0.3f).AddComponent<EventLog>());
  }
  Run(1);
  for (const EventLog* ball : balls) {
    ASSERT_EQ(ball->collisions.size(), 1u);
    EXPECT_EQ(ball->collisions[0].collider->gameObject().name(), "Deck");
    EXPECT_EQ(ball->collisions[0].rigidbody, body);
  }
  EXPECT_EQ(logs[1]->Count("collision Ball"), 3);
  EXPECT_TRUE(logs[0]->events.empty());
  EXPECT_TRUE(logs[2]->events.empty());
}

}  // namespace
}  // namespace physicstest
