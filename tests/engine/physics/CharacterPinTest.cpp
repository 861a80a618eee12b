#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"

namespace physicstest {
namespace {

// The rooster's capsule (content/templates/Characters/Rooster.json) and the way its motor moves it.
constexpr float RADIUS = 0.4f;
constexpr float HEIGHT = 1.6f;
constexpr float STEP_OFFSET = 0.4f;
constexpr float SKIN = 0.05f;
constexpr float SPEED = 5.0f;
constexpr float GRAVITY = 20.0f;
constexpr float JUMP_SPEED = 11.0f;
constexpr float MAX_FALL_SPEED = 30.0f;
// The box's face towards the rooster, and where the rooster's feet stop against it.
constexpr float FACE_Z = 2.0f;
constexpr float CONTACT_Z = FACE_Z - RADIUS - SKIN;

class CharacterPinTest : public PhysicsTest {
 protected:
  struct Frame {
    bool grounded;
    Vec3 velocity;
    Vec3 feet;
  };

  CharacterController& AddRooster(const Vec3& feet) {
    GameObject& object = world.CreateObject("Rooster");
    object.transform().SetPosition(feet);
    auto& character = object.AddComponent<CharacterController>();
    character.SetRadius(RADIUS);
    character.SetHeight(HEIGHT);
    character.SetCenter(Vec3(0, HEIGHT / 2, 0));
    character.SetStepOffset(STEP_OFFSET);
    character.SetSlopeLimit(45);
    character.SetSkinWidth(SKIN);
    return character;
  }

  // Walks for the given time as the character motor does: a grounded fall speed below -1 stops,
  // gravity adds to it, and a jump asked for starts on the first frame that is grounded.
  std::vector<Frame> Walk(CharacterController& character, const Vec3& walk, float seconds,
                          bool jump = false) {
    std::vector<Frame> frames;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / DT)); ++i) {
      world.Step(DT);
      if (character.isGrounded() && verticalSpeed_ < -1) verticalSpeed_ = 0;
      verticalSpeed_ = std::max(verticalSpeed_ - GRAVITY * DT, -MAX_FALL_SPEED);
      character.Move(Vec3(walk.x, verticalSpeed_, walk.z) * DT);
      if (jump && character.isGrounded()) {
        verticalSpeed_ = JUMP_SPEED;
        jump = false;
      }
      frames.push_back({character.isGrounded(), character.velocity(), character.transform().position()});
    }
    return frames;
  }

 private:
  float verticalSpeed_ = 0;
};

// What the rooster does once it has been pressed head-on into the box for a second.
struct Escape {
  std::string name;
  Vec3 walk;  // over the ground, per second
  bool jump;
};

TEST_F(CharacterPinTest, PressedHeadOnIntoABoxTooHighToStepOnItStillGetsAway) {
  AddFloor();
  const Vec3 alongPressing = Vec3(1, 0, 1).Normalized() * SPEED;
  const Vec3 away = Vec3(1, 0, -1).Normalized() * SPEED;
  const std::vector<Escape> escapes = {{"along it", Vec3(SPEED, 0, 0), false},
                                       {"along it still pressing", alongPressing, false},
                                       {"jump", Vec3::Zero(), true},
                                       {"jump pressing on", Vec3(0, 0, SPEED), true},
                                       {"diagonally away", away, false}};
  struct Box {
    float height;
    float length;  // along x
  };
  // Boxes as thick as a race track barrier, and one of its 180-long barriers, met at one of the
  // seams between the pieces it is built of.
  for (const Box& b : {Box{0.8f, 8}, Box{1, 8}, Box{1.5f, 8}, Box{3, 8}, Box{1, 180}}) {
    const float height = b.height;
    GameObject& box = AddBox("Box", Vec3(0, height / 2, FACE_Z + 0.5f), Vec3(b.length, height, 1));
    for (const Escape& escape : escapes) {
      const std::string label =
          std::to_string(height) + " high, " + std::to_string(b.length) + " long, " + escape.name;
      CharacterController& rooster = AddRooster(Vec3(0, SKIN, 0));
      const std::vector<Frame> pressing = Walk(rooster, Vec3(0, 0, SPEED), 1);
      const Vec3 pressed = pressing.back().feet;
      ASSERT_NEAR(pressed.z, CONTACT_Z, 3e-3f) << label;
      ASSERT_NEAR(pressed.y, SKIN, 0.01f) << label;
      ASSERT_TRUE(pressing.back().grounded) << label;

      const std::vector<Frame> frames = Walk(rooster, escape.walk, escape.jump ? 2.0f : 0.5f, escape.jump);
      world.Destroy(rooster.gameObject());
      const Frame& last = frames.back();
      EXPECT_TRUE(last.grounded) << label;
      if (!escape.jump) {
        // On the ground at full speed from the first frame, whatever part of the walk goes along the face.
        const Vec3 expected = escape.walk.z > 0 ? Vec3(escape.walk.x, 0, 0) : escape.walk;
        for (size_t i = 0; i < frames.size(); ++i) {
          EXPECT_LT(Vec3::Distance(frames[i].velocity, expected), 0.01f * SPEED) << label << " frame " << i;
          EXPECT_TRUE(frames[i].grounded) << label << " frame " << i;
        }
        continue;
      }
      float top = pressed.y;
      for (const Frame& frame : frames) top = std::max(top, frame.feet.y);
      // 11 up under gravity 20 in frames of 0.02 s rises 2.92, along the face of the 3-high box too.
      EXPECT_GT(top, pressed.y + 2.8f) << label;
      if (escape.walk.z == 0) {
        EXPECT_NEAR(last.feet.y, pressed.y, 0.01f) << label;
        EXPECT_NEAR(last.feet.z, pressed.z, 3e-3f) << label;
      } else if (height < 2.8f) {
        // Over the box and down on the floor beyond it.
        EXPECT_NEAR(last.feet.y, pressed.y, 0.01f) << label;
        EXPECT_GT(last.feet.z, FACE_Z + 1 + RADIUS) << label;
      }
    }
    world.Destroy(box);
  }
}

}  // namespace
}  // namespace physicstest
