#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"

namespace physicstest {
namespace {

constexpr float GRAVITY = 20.0f;
constexpr float MAX_FALL_SPEED = 30.0f;
constexpr float SKIN = 0.08f;
// The roosters' capsule (content/templates/Characters) and walking speed.
constexpr float ROOSTER_RADIUS = 0.4f;
constexpr float ROOSTER_SKIN = 0.05f;
constexpr float ROOSTER_SPEED = 5.0f;

// A rooster-sized capsule with its feet at the object's origin, moved the way the player's
// controller moves it: its own vertical speed under gravity 20, capped at 30 downwards.
class CharacterTest : public PhysicsTest {
 protected:
  CharacterController& AddCharacter(const Vec3& position) {
    GameObject& object = world.CreateObject("Rooster");
    object.transform().SetPosition(position);
    auto& character = object.AddComponent<CharacterController>();
    character.SetCenter(Vec3(0, 1, 0));
    character.SetStepOffset(0.4f);
    return character;
  }

  CharacterController& AddRooster(const Vec3& position) {
    CharacterController& character = AddCharacter(position);
    character.SetRadius(ROOSTER_RADIUS);
    character.SetHeight(1.6f);
    character.SetCenter(Vec3(0, 0.8f, 0));
    character.SetSkinWidth(ROOSTER_SKIN);
    return character;
  }

  // A barrier of the race track: a low box (1 high, so no step) standing on the floor, its long
  // side along its own x axis.
  GameObject& AddBarrier(const Vec3& center, float length) {
    return AddBox("Barrier", Vec3(center.x, 0.5f, center.z), Vec3(length, 1, 1));
  }

  struct Frame {
    bool grounded;
    float verticalSpeed;
    Vec3 velocity;
    Vec3 feet;
  };

  std::vector<Frame> Walk(CharacterController& character, const Vec3& walk, float seconds) {
    std::vector<Frame> frames;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / DT)); ++i) {
      world.Step(DT);
      if (character.isGrounded() && verticalSpeed_ < -1) verticalSpeed_ = 0;
      verticalSpeed_ = std::max(verticalSpeed_ - GRAVITY * DT, -MAX_FALL_SPEED);
      character.Move(Vec3(walk.x * DT, verticalSpeed_ * DT, walk.z * DT));
      frames.push_back(
          {character.isGrounded(), verticalSpeed_, character.velocity(), character.transform().position()});
    }
    return frames;
  }

  // Replaces the world's boxes by one mesh collider made of their triangles.
  void TurnBoxesIntoOneMesh() {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    physics.CollectStaticGeometry(vertices, triangles);
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) world.Destroy(box->gameObject());
    world.CreateObject("Map").AddComponent<MeshCollider>().SetMesh(vertices, triangles);
  }

 private:
  float verticalSpeed_ = 0;
};

TEST_F(CharacterTest, SteppingOffALedgeFallsUnderGravityUntilTheSpeedCapIntoTheFloorTrigger) {
  AddBox("Ledge", Vec3(-5, -0.5f, 0), Vec3(10, 1, 10));
  auto& outOfMap = AddBox("OutOfMap", Vec3(0, -40, 0), Vec3(200, 2, 200), true).AddComponent<EventLog>();
  CharacterController& character = AddCharacter(Vec3(-1, SKIN, 0));
  auto& log = character.gameObject().AddComponent<EventLog>();

  const std::vector<Frame> frames = Walk(character, Vec3(5, 0, 0), 3);
  ASSERT_TRUE(frames[10].grounded);
  // In the air the capsule goes all the way the player's speed takes it.
  int airborne = 0;
  for (const Frame& frame : frames) {
    if (frame.grounded) continue;
    ++airborne;
    EXPECT_NEAR(frame.velocity.y, frame.verticalSpeed, 1e-3f);
    EXPECT_NEAR(frame.velocity.x, 5.0f, 1e-3f);
  }
  EXPECT_GT(airborne, 1.5f / DT + 10);  // more than the 1.5 s it takes to reach the cap
  EXPECT_NEAR(frames.back().velocity.y, -MAX_FALL_SPEED, 1e-3f);
  EXPECT_EQ(outOfMap.Count("enter"), 1);
  EXPECT_EQ(log.Count("enter"), 1);
}

TEST_F(CharacterTest, ClimbsStepsUpToTheStepOffsetButNotHigherWalls) {
  struct Case {
    float height;
    bool climbs;
    bool asMesh;
  };
  for (const Case& c :
       {Case{0.3f, true, false}, Case{0.6f, false, false}, Case{0.3f, true, true}, Case{0.6f, false, true}}) {
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) world.Destroy(box->gameObject());
    for (MeshCollider* mesh : world.FindObjectsOfType<MeshCollider>()) world.Destroy(mesh->gameObject());
    AddFloor();
    AddBox("Step", Vec3(4, c.height / 2, 0), Vec3(6, c.height, 4));
    if (c.asMesh) TurnBoxesIntoOneMesh();
    CharacterController& character = AddCharacter(Vec3(0, SKIN, 0));
    Walk(character, Vec3(3, 0, 0), 1.5f);

    const Vec3 feet = character.transform().position();
    const std::string label = std::to_string(c.height) + (c.asMesh ? " mesh" : " boxes");
    if (c.climbs) {
      EXPECT_NEAR(feet.y, c.height + SKIN, 0.03f) << label;
      EXPECT_GT(feet.x, 3.5f) << label;
    } else {
      EXPECT_NEAR(feet.y, SKIN, 0.03f) << label;
      EXPECT_NEAR(feet.x, 1.0f - 0.5f - SKIN, 0.03f) << label;
      EXPECT_TRUE(HasAny(character.collisionFlags(), CollisionFlags::Sides)) << label;
    }
    EXPECT_TRUE(character.isGrounded()) << label;
    world.Destroy(character.gameObject());
  }
}

TEST_F(CharacterTest, SlidesAlongAWallHitAtFortyFiveDegrees) {
  AddFloor();
  AddBox("Wall", Vec3(0, 1, 2.5f), Vec3(20, 2, 1));
  CharacterController& character = AddCharacter(Vec3(0, SKIN, 0));
  const float speed = 4;
  Walk(character, Vec3(1, 0, 1).Normalized() * speed, 1);

  // Up to the wall along the diagonal, then along the wall with the part of the motion along it.
  const float stop = 2.0f - 0.5f - SKIN;
  const Vec3 feet = character.transform().position();
  EXPECT_NEAR(feet.z, stop, 0.02f);
  EXPECT_NEAR(feet.x, stop + (speed - stop * std::sqrt(2.0f)) / std::sqrt(2.0f), 0.05f);
  EXPECT_TRUE(HasAny(character.collisionFlags(), CollisionFlags::Sides));
  EXPECT_NEAR(character.velocity().x, speed / std::sqrt(2.0f), 0.01f);
  EXPECT_NEAR(character.velocity().z, 0.0f, 0.01f);
}

TEST_F(CharacterTest, WalksUpSlopesWithinTheSlopeLimitOnly) {
  struct Case {
    float degrees;
    float stepOffset;
    bool climbs;
  };
  for (const Case& c : {Case{30, 0.4f, true}, Case{30, 0, true}, Case{60, 0.4f, false}}) {
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) world.Destroy(box->gameObject());
    AddFloor();
    // A ramp whose top face rises towards +x from the floor at x = 1.
    const float angle = c.degrees * Mathf::DEG2RAD;
    const Vec3 normal(-std::sin(angle), std::cos(angle), 0);
    const Vec3 along(std::cos(angle), std::sin(angle), 0);
    const float length = 8;
    GameObject& ramp =
        AddBox("Ramp", Vec3(1, 0, 0) + along * (length / 2) - normal * 0.5f, Vec3(length, 1, 4));
    ramp.transform().SetRotation(Quat::FromToRotation(Vec3::Up(), normal));
    CharacterController& character = AddCharacter(Vec3(-0.5f, SKIN, 0));
    character.SetStepOffset(c.stepOffset);
    Walk(character, Vec3(3, 0, 0), 2);

    const Vec3 feet = character.transform().position();
    if (c.climbs) {
      EXPECT_GT(feet.y, 2.0f) << c.degrees;
      EXPECT_GT(feet.x, 4.0f) << c.degrees;
      // Back down, the feet stay on the slope.
      for (const Frame& frame : Walk(character, Vec3(-3, 0, 0), 1)) EXPECT_TRUE(frame.grounded) << c.degrees;
      EXPECT_LT(character.transform().position().y, feet.y - 1.0f);
    } else {
      EXPECT_LT(feet.y, 0.2f) << c.degrees;
      EXPECT_LT(feet.x, 1.0f) << c.degrees;
    }
    world.Destroy(character.gameObject());
  }
}

TEST_F(CharacterTest, IsGroundedOnTheFloorAndNotInTheAir) {
  AddFloor();
  for (const auto& [height, grounded] : {std::pair{SKIN, true}, std::pair{5.0f, false}}) {
    CharacterController& character = AddCharacter(Vec3(0, height, 0));
    const std::vector<Frame> frames = Walk(character, Vec3::Zero(), 0.2f);
    EXPECT_EQ(frames.back().grounded, grounded) << "from " << height;
    EXPECT_EQ(HasAny(character.collisionFlags(), CollisionFlags::Below), grounded);
    world.Destroy(character.gameObject());
  }
}

TEST_F(CharacterTest, AJumpIntoACeilingStopsUnderIt) {
  AddFloor();
  AddBox("Ceiling", Vec3(0, 3, 0), Vec3(10, 1, 10));  // underside at 2.5
  CharacterController& character = AddCharacter(Vec3(0, SKIN, 0));
  world.Step(DT);
  const CollisionFlags flags = character.Move(Vec3(0, 1, 0));
  EXPECT_TRUE(HasAny(flags, CollisionFlags::Above));
  EXPECT_FALSE(character.isGrounded());
  EXPECT_NEAR(character.transform().position().y + 2, 2.5f - SKIN, 0.01f);
}

TEST_F(CharacterTest, WalksThroughTriggersAndSetsThemOff) {
  AddFloor();
  auto& pickup = AddBox("Pickup", Vec3(2, 1, 0), Vec3::One(), true).AddComponent<EventLog>();
  CharacterController& character = AddCharacter(Vec3(0, SKIN, 0));
  auto& log = character.gameObject().AddComponent<EventLog>();
  Walk(character, Vec3(3, 0, 0), 2);

  EXPECT_GT(character.transform().position().x, 5.5f);
  EXPECT_EQ(pickup.Count("enter Rooster"), 1);
  EXPECT_EQ(pickup.Count("exit Rooster"), 1);
  EXPECT_EQ(log.Count("enter Pickup"), 1);
  EXPECT_EQ(log.Count("exit Pickup"), 1);
}

TEST_F(CharacterTest, RigidBodiesBumpIntoTheCharacterWithoutMovingIt) {
  // The ball stays balanced on the head only while every contact normal is exactly upright, as it is
  // above the middle of a floor of one piece.
  AddBox("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  CharacterController& character = AddCharacter(Vec3(0, SKIN, 0));
  GameObject& ball = AddBall("Ball", Vec3(0, 4, 0), 0.3f);
  Walk(character, Vec3::Zero(), 1.5f);
  EXPECT_GT(ball.transform().position().y, 2.0f);
  EXPECT_NEAR(character.transform().position().x, 0.0f, 1e-4f);
}

TEST_F(CharacterTest, BallsThrownAtTheCharacterBounceOffWithoutShovingIt) {
  AddFloor();
  CharacterController& character = AddCharacter(Vec3(0, SKIN, 0));
  Walk(character, Vec3::Zero(), 0.2f);
  const Vec3 standing = character.transform().position();
  for (const Vec3& from : {Vec3(-3, 1, 0), Vec3(0, 1.6f, 3), Vec3(2, 2.5f, 2)}) {
    GameObject& ball = AddBall("Ball", from, 0.15f, 0.5f);
    ball.GetComponent<Rigidbody>()->SetVelocity((Vec3(0, 1, 0) - from).Normalized() * 12);
    Walk(character, Vec3::Zero(), 1);
    // At most it slides a little off the ball come to rest against its round bottom, as off any obstacle.
    EXPECT_LT(Vec3::Distance(character.transform().position(), standing), 0.05f) << from.x;
    world.Destroy(ball);
  }
}

TEST_F(CharacterTest, SlidesAlongALowLongWallHitAtShallowAngles) {
  AddFloor();
  AddBarrier(Vec3(0, 0, 46), 180);  // its face at z = 45.5
  const float contact = 45.5f - ROOSTER_RADIUS - ROOSTER_SKIN;
  for (const float degrees : {10.0f, 30.0f, 60.0f}) {  // between the walk and the wall
    const float angle = degrees * Mathf::DEG2RAD;
    CharacterController& rooster = AddRooster(Vec3(0, ROOSTER_SKIN, 44.8f));
    const std::vector<Frame> frames =
        Walk(rooster, Vec3(-std::cos(angle), 0, std::sin(angle)) * ROOSTER_SPEED, 2);

    // Held against the wall from half a second on, it goes along it with the walk's part along it.
    const float along = ROOSTER_SPEED * std::cos(angle);
    float travelled = 0;
    for (size_t i = 25; i < frames.size(); ++i) {
      EXPECT_LT(frames[i].velocity.x, -0.5f * along) << degrees << " frame " << i;
      EXPECT_NEAR(frames[i].feet.z, contact, 3e-3f) << degrees << " frame " << i;
      travelled += -frames[i].velocity.x * DT;
    }
    EXPECT_NEAR(travelled / (DT * (frames.size() - 25)), along, 0.03f * along) << degrees;
    EXPECT_TRUE(frames.back().grounded) << degrees;
    world.Destroy(rooster.gameObject());
  }
}

TEST_F(CharacterTest, SlidesAroundAPost) {
  AddFloor();
  GameObject& post = world.CreateObject("Post");
  post.transform().SetPosition(Vec3(0, 1.5f, 3));
  auto& capsule = post.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.5f);
  capsule.SetHeight(3);
  for (const float aside : {0.1f, 0.4f, 0.8f}) {  // of the post's axis
    CharacterController& rooster = AddRooster(Vec3(aside, ROOSTER_SKIN, 0));
    const std::vector<Frame> frames = Walk(rooster, Vec3(0, 0, ROOSTER_SPEED), 2);

    // Round the post, never stopping, and on beyond it.
    for (const Frame& frame : frames) {
      EXPECT_GT(frame.velocity.Magnitude(), 0.5f) << aside;
      const Vec3 fromAxis(frame.feet.x, 0, frame.feet.z - 3);
      EXPECT_GT(fromAxis.Magnitude(), 0.5f + ROOSTER_RADIUS) << aside;
    }
    EXPECT_GT(frames.back().feet.z, 6.0f) << aside;
    world.Destroy(rooster.gameObject());
  }
}

TEST_F(CharacterTest, StopsInACornerWithoutJitteringThroughIt) {
  struct Case {
    float corner;  // degrees between the two walls
    float walk;    // degrees from the first wall to where the walk comes from
  };
  for (const Case& c : {Case{90, 45}, Case{90, 80}, Case{60, 30}, Case{30, 15}}) {
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) world.Destroy(box->gameObject());
    AddFloor();
    // Two barriers whose inner faces start at the origin, the first along -x, the second turned
    // from it by the corner's angle; inward points from a face into the corner's room.
    const Quat turn = Quat::AngleAxis(c.corner, Vec3::Up());
    const Vec3 first = Vec3::Left();
    const Vec3 second = turn * first;
    const Vec3 firstInward = (second - first * Vec3::Dot(first, second)).Normalized();
    const Vec3 secondInward = (first - second * Vec3::Dot(first, second)).Normalized();
    AddBarrier(first * 10 - firstInward * 0.5f, 20);
    AddBarrier(second * 10 - secondInward * 0.5f, 20).transform().SetRotation(turn);

    const Vec3 from = Quat::AngleAxis(c.walk, Vec3::Up()) * first;
    CharacterController& rooster = AddRooster(from * 4 + Vec3(0, ROOSTER_SKIN, 0));
    const std::vector<Frame> frames = Walk(rooster, -from * ROOSTER_SPEED, 3);

    const std::string label = std::to_string(c.corner) + " from " + std::to_string(c.walk);
    const Vec3 rest = frames.back().feet;
    for (size_t i = frames.size() - 50; i < frames.size(); ++i) {
      EXPECT_LT(Vec3::Distance(frames[i].feet, rest), 0.01f) << label << " frame " << i;
    }
    EXPECT_GT(Vec3::Dot(rest, firstInward), ROOSTER_RADIUS + ROOSTER_SKIN - 0.01f) << label;
    EXPECT_GT(Vec3::Dot(rest, secondInward), ROOSTER_RADIUS + ROOSTER_SKIN - 0.01f) << label;
    EXPECT_LT(rest.Magnitude(), 2.0f) << label;  // it did come into the corner
    world.Destroy(rooster.gameObject());
  }
}

TEST_F(CharacterTest, NeverStuckAfterBeingPressedIntoABarrierThenTurningAway) {
  AddFloor();
  // The race track's barrier shapes: a long straight one, a short one turned, and a post.
  AddBarrier(Vec3(0, 0, 10), 180);
  const Quat yaw = Quat::Euler(0, 255, 0);
  AddBarrier(Vec3(-20, 0, -10), 22).transform().SetRotation(yaw);
  GameObject& post = world.CreateObject("Post");
  post.transform().SetPosition(Vec3(20, 0.5f, -10));
  auto& capsule = post.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.5f);
  capsule.SetHeight(1);

  struct Face {
    Vec3 point;
    Vec3 normal;
    bool round;  // the post's: its normal is from its axis
  };
  for (const Face& face : {Face{Vec3(3, 0, 9.5f), Vec3::Back(), false},
                           Face{Vec3(-20, 0, -10) + yaw * Vec3(0, 0, -0.5f), yaw * Vec3::Back(), false},
                           Face{Vec3(20, 0, -10.5f), Vec3::Back(), true}}) {
    const Vec3 tangent(-face.normal.z, 0, face.normal.x);
    for (const float press : {20.0f, 60.0f, 90.0f}) {  // degrees between the walk and the face
      const float in = press * Mathf::DEG2RAD;
      const Vec3 into = tangent * std::cos(in) - face.normal * std::sin(in);
      for (const float leave : {30.0f, 90.0f, 150.0f}) {  // degrees between the face and the way out
        CharacterController& rooster = AddRooster(face.point - into * 2 + Vec3(0, ROOSTER_SKIN, 0));
        Walk(rooster, into * ROOSTER_SPEED, 1);
        // Pressed into the post, it has slid round it to where the post's normal points to it.
        const Vec3 pressed = rooster.transform().position();
        const Vec3 axis = face.point - face.normal * 0.5f;
        const Vec3 normal =
            face.round ? Vec3(pressed.x - axis.x, 0, pressed.z - axis.z).Normalized() : face.normal;
        const Vec3 along(-normal.z, 0, normal.x);
        const float out = leave * Mathf::DEG2RAD;
        const Vec3 away = along * std::cos(out) + normal * std::sin(out);
        const std::vector<Frame> frames = Walk(rooster, away * ROOSTER_SPEED, 0.5f);

        const std::string label = "face at " + std::to_string(face.point.x) + " pressed at " +
                                  std::to_string(press) + " leaving at " + std::to_string(leave);
        for (const Frame& frame : frames)
          EXPECT_GT(frame.velocity.Magnitude(), 0.8f * ROOSTER_SPEED) << label;
        EXPECT_GT(Vec3::Dot(frames.back().feet - pressed, normal), 0.5f) << label;
        world.Destroy(rooster.gameObject());
      }
    }
  }
}

TEST_F(CharacterTest, WalksOverTheSeamsOfABigFloorWithoutABump) {
  // A floor as big as a map's: Bullet sees it as pieces about 15.4 long, meeting at x and z of
  // +-7.69 around its middle.
  AddBox("Floor", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
  struct Case {
    Vec3 start;
    Vec3 walk;
  };
  for (const Case& c : {Case{Vec3(-12, 0, 0.3f), Vec3::Right()}, Case{Vec3(7.69f, 0, -12), Vec3::Forward()},
                        Case{Vec3(0, 0, 0), Vec3(1, 0, 1).Normalized()},
                        Case{Vec3(20, 0, 9), Vec3(-1, 0, -0.2f).Normalized()}}) {
    CharacterController& rooster = AddRooster(c.start + Vec3(0, ROOSTER_SKIN, 0));
    const std::vector<Frame> frames = Walk(rooster, c.walk * ROOSTER_SPEED, 4);
    const std::string label = "from " + std::to_string(c.start.x) + " " + std::to_string(c.start.z);
    for (size_t i = 5; i < frames.size(); ++i) {
      EXPECT_TRUE(frames[i].grounded) << label << " frame " << i;
      EXPECT_NEAR(frames[i].feet.y, frames[5].feet.y, 1e-4f) << label << " frame " << i;
      EXPECT_LT(Vec3::Distance(frames[i].velocity, c.walk * ROOSTER_SPEED), 1e-3f) << label << " frame " << i;
    }
    world.Destroy(rooster.gameObject());
  }
}

TEST_F(CharacterTest, StopsSquareAgainstALongBarrierWhereverItMeetsIt) {
  AddBox("Floor", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
  AddBarrier(Vec3(0, 0, 46), 180);  // its face at z = 45.5, seams every 15 units from x = 0
  const float contact = 45.5f - ROOSTER_RADIUS - ROOSTER_SKIN;
  for (float x = -85.0f; x <= 85.0f; x += 7.3f) {
    CharacterController& rooster = AddRooster(Vec3(x, ROOSTER_SKIN, 43));
    const std::vector<Frame> frames = Walk(rooster, Vec3(0, 0, ROOSTER_SPEED), 1.5f);
    for (size_t i = frames.size() - 25; i < frames.size(); ++i) {
      EXPECT_NEAR(frames[i].feet.z, contact, 3e-3f) << x << " frame " << i;
      EXPECT_NEAR(frames[i].feet.x, x, 1e-3f) << x << " frame " << i;
      EXPECT_TRUE(frames[i].grounded) << x << " frame " << i;
    }
    world.Destroy(rooster.gameObject());
  }
}

}  // namespace
}  // namespace physicstest
