/*
 * Covers two switches on a rooster: whether its shapes cast shadows, by device and by
 * EnableShadow, and whether it moves, by pause mode. Shadows are judged by counting castShadow
 * over all the shapes found below the rooster.
 */
#include <gtest/gtest.h>

#include <string>

#include "CharacterWorld.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"

namespace charactertest {
namespace {

// How many of the rooster's shapes cast a shadow, of how many.
std::pair<size_t, size_t> Casting(CharacterMotor& motor) {
  const auto shapes = motor.gameObject().GetComponentsInChildren<engine::ShapeRenderer>(true);
  size_t casting = 0;
  for (const engine::ShapeRenderer* shape : shapes) casting += shape->castShadow ? 1 : 0;
  return {casting, shapes.size()};
}

TEST(CharacterShadow, TheRoosterCastsItsShadowOnAStrongDeviceAndNoneOnAWeakOne) {
  struct Case {
    const char* platform;
    const char* memoryMB;
    bool casts;
  };
  // On Android 1800 MB is the first value that casts; iOS casts with less memory than that.
  for (const Case& c :
       {Case{"Android", "1799", false}, Case{"Android", "1800", true}, Case{"IOS", "1024", true}}) {
    CharacterWorld w;
    // The settings have to be in place before the spawn, which is when the rooster's shadow is
    // decided.
    w.world().SetSetting("device.platform", c.platform);
    w.world().SetSetting("device.memoryMB", c.memoryMB);
    CharacterMotor& motor = w.Spawn(Vec3(0, 0.05f, 0));
    const auto [casting, shapes] = Casting(motor);
    const std::string device = std::string(c.platform) + " " + c.memoryMB + " MB";
    ASSERT_GT(shapes, 5u) << device;
    if (c.casts) {
      // More than half is enough here, whereas EnableShadow(true) below has to switch on every
      // shape counted.
      EXPECT_GT(casting, shapes / 2) << device;
    } else {
      EXPECT_EQ(casting, 0u) << device;
    }
  }
}

TEST(CharacterShadow, EnableShadowSwitchesTheRoostersShapesOffAndOnAgain) {
  CharacterWorld w;
  CharacterMotor& motor = w.Spawn(Vec3(0, 0.05f, 0));
  motor.EnableShadow(false);
  EXPECT_EQ(Casting(motor).first, 0u);
  motor.EnableShadow(true);
  EXPECT_EQ(Casting(motor).first, Casting(motor).second);
}

TEST(CharacterPause, APausedCharacterDoesNotMoveUntilItComesBack) {
  CharacterWorld w;
  CharacterMotor& motor = w.Spawn(Vec3(0, 0.05f, 0));
  w.Run(0.3f);
  // The input stays set through the pause and is not given again, so standing still comes from the
  // pause alone and walking resumes by itself.
  motor.moveNormalDir = Vec2(0, 1);
  w.Run(0.2f);

  motor.EnterPauseMode();
  EXPECT_TRUE(motor.isPaused);
  const Vec3 pausedAt = motor.transform().position();
  w.Run(1);
  EXPECT_EQ(motor.transform().position(), pausedAt) << "no movement while paused";

  motor.OutFromPauseMode();
  EXPECT_FALSE(motor.isPaused);
  const Vec3 backAt = motor.transform().position();
  w.Run(0.5f);
  EXPECT_GT(motor.transform().position().z - backAt.z, 2) << "walks again";
}

}  // namespace
}  // namespace charactertest
