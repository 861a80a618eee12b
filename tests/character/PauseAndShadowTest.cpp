#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "engine/templates/Templates.h"

namespace charactertest {
namespace {

engine::GameObject& Shadow(CharacterMotor& motor) {
  return *motor.shadowPlane;
}

TEST(CharacterShadow, TheBlobLiesOnTheGroundBelowAndIsHiddenWithNothingWithinTenUnits) {
  struct Case {
    float height;  // of the feet above the floor
    bool shown;
  };
  for (const Case& c : {Case{0.05f, true}, Case{6, true}, Case{12, false}}) {
    CharacterWorld w;
    engine::GameObject* object =
        engine::Templates::Spawn(w.world(), "Rooster", Vec3(3, c.height, -2), engine::Quat::Identity());
    CharacterMotor& motor = *object->GetComponent<CharacterMotor>();
    w.Frames(1);
    EXPECT_EQ(Shadow(motor).activeSelf(), c.shown) << "height " << c.height;
    if (!c.shown) continue;
    const engine::Transform& shadow = Shadow(motor).transform();
    EXPECT_NEAR(Vec3::Distance(shadow.position(), Vec3(3, 0.02f, -2)), 0, 0.01f) << "height " << c.height;
    EXPECT_NEAR(Vec3::Dot(shadow.forward(), Vec3::Up()), 1, 1e-4f) << "faces the ground's normal";
    // The quad itself lies flat on the ground.
    EXPECT_NEAR(Vec3::Dot(shadow.GetChild(0)->up(), Vec3::Up()), 1, 1e-4f);
  }
}

TEST(CharacterPause, APausedCharacterNeitherMovesNorUpdatesItsShadowUntilItComesBack) {
  CharacterWorld w;
  CharacterMotor& motor = w.Spawn(Vec3(0, 0.05f, 0));
  w.Run(0.3f);
  motor.moveNormalDir = Vec2(0, 1);
  w.Run(0.2f);

  motor.EnterPauseMode();
  EXPECT_TRUE(motor.isPaused);
  const Vec3 pausedAt = motor.transform().position();
  const Vec3 shadowAt = Shadow(motor).transform().position();
  w.Run(1);
  EXPECT_EQ(motor.transform().position(), pausedAt) << "no movement while paused";
  motor.transform().SetPosition(pausedAt + Vec3(0, 3, 0));
  w.Run(0.2f);
  EXPECT_NEAR(Vec3::Distance(Shadow(motor).transform().position(), shadowAt + Vec3(0, 3, 0)), 0, 1e-4f)
      << "the shadow only followed the character up; no shadow pass put it back on the ground";

  motor.OutFromPauseMode();
  EXPECT_FALSE(motor.isPaused);
  const Vec3 backAt = motor.transform().position();
  w.Run(0.5f);
  EXPECT_GT(motor.transform().position().z - backAt.z, 2) << "walks again";
  const Vec3 feet = motor.transform().position();
  EXPECT_NEAR(Vec3::Distance(Shadow(motor).transform().position(), Vec3(feet.x, 0.02f, feet.z)), 0, 0.02f);
}

}  // namespace
}  // namespace charactertest
