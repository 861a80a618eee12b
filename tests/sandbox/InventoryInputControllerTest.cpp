#include "sandbox/InventoryInputController.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "net/MultiplayerController.h"
#include "sandbox/SandboxRoom.h"

using engine::Vec3;
using sandboxtest::SandboxRoom;

namespace {

// Bob plays at the desktop: he clicks the tower in front of him, turns it with E, drops it with a click,
// picks it up again and throws it with T held half a second.
TEST(InventoryInputControllerTest, TheDesktopKeysPickUpTurnDropAndThrow) {
  SandboxRoom room(2);
  for (size_t i = 0; i < 2; ++i)
    net::MultiplayerController::gameType(room.sim.World(i)) = core::GameMode::Sandbox;
  const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  const int tower = room.SpawnEverywhere("Tower", Vec3(0, 0, 6));
  engine::Input& keys = room.sim.World(1).Get<engine::Input>();
  auto tap = [&](std::string_view key, double seconds = 0.1) {
    keys.PressKey(key);
    room.sim.RunFor(seconds);
    keys.ReleaseKey(key);
    room.sim.RunFor(0.3);
  };
  sandbox::PlayerInventaryManager& hands = room.Hands(1, bob);
  ASSERT_NE(hands.GetComponent<sandbox::InventoryInputController>(), nullptr);
  EXPECT_EQ(room.Hands(0, bob).GetComponent<sandbox::InventoryInputController>(), nullptr);

  tap("Mouse0");
  ASSERT_TRUE(room.Copy(0, tower)->isSelected());
  const float before = room.Copy(1, tower)->transform().rotation().EulerAngles().y;
  tap("E", 0.5);
  const float turned = room.Copy(1, tower)->transform().rotation().EulerAngles().y;
  EXPECT_NEAR(std::fmod(before - turned + 360.0f, 360.0f), 50.5f, 2.0f);

  tap("Mouse0");
  EXPECT_FALSE(room.Copy(0, tower)->isSelected());
  EXPECT_FALSE(hands.IsHolding());
  tap("Mouse0");
  ASSERT_TRUE(hands.IsHolding());
  keys.PressKey("T");
  room.sim.RunFor(0.5);
  keys.ReleaseKey("T");
  room.sim.Step();
  room.sim.Step();
  const sandbox::InventoryObject& thrown = *room.Copy(1, tower);
  ASSERT_NE(thrown.rb, nullptr);
  EXPECT_NEAR(thrown.rb->velocity().Magnitude(), 40, 3);
  EXPECT_FALSE(hands.IsHolding());
}

}  // namespace
