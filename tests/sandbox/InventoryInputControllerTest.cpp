#include "sandbox/InventoryInputController.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/Widget.h"
#include "match/GameControllerState.h"
#include "net/MultiplayerController.h"
#include "sandbox/SandboxRoom.h"

using engine::Vec2;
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

// A sandbox room whose second client plays on a phone with these interface templates in its window;
// that client's world.
engine::World& PlayOnAPhone(SandboxRoom& room, std::initializer_list<const char*> templates) {
  for (size_t i = 0; i < 2; ++i)
    net::MultiplayerController::gameType(room.sim.World(i)) = core::GameMode::Sandbox;
  engine::World& world = room.sim.World(1);
  world.Get<match::GameControllerState>().isMobile = true;
  engine::World::Scope scope(world);
  for (const char* name : templates) engine::Templates::Spawn(world, name);
  return world;
}

// Bob plays on a phone: the game window's touch panel shows select until he holds something, then
// drop, remove, throw and the rotation pad. He picks up the tower in front of him, drags a finger 100
// pixels to the right across the pad, holds the farther button, drops the tower, picks it up again and
// throws it with the throw button held half a second, then picks up a crate and removes it.
TEST(InventoryInputControllerTest, TheTouchPanelPicksUpTurnsPushesDropsThrowsAndRemoves) {
  SandboxRoom room(2);
  engine::World& world = PlayOnAPhone(room, {"UI/InventaryWidget"});
  const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  const int tower = room.SpawnEverywhere("Tower", Vec3(0, 0, 6));
  engine::UiDriver ui(world);
  engine::Ui& screen = world.Get<engine::Ui>();
  engine::Input& fingers = world.Get<engine::Input>();
  auto centre = [&](const std::string& path) {
    return screen.ScreenRect(*engine::Ui::Find<engine::Widget>(world, path), screen.screenSize()).center();
  };
  auto hold = [&](const std::string& path, double seconds) {
    const Vec2 at = centre(path);
    EXPECT_TRUE(ui.Press(at, 2)) << path;
    room.sim.RunFor(seconds);
    ui.Release(at, 2);
  };
  const std::string panel = "InventaryWidget/Controls/";
  sandbox::PlayerInventaryManager& hands = room.Hands(1, bob);
  auto shown = [&] {
    std::string visible;
    for (const char* button : {"SelectButton", "DeselectButton", "RemoveButton", "ThrowButton", "RotationPad",
                               "PlusButton", "MinusButton"}) {
      if (ui.IsVisible(panel + button)) visible += std::string(visible.empty() ? "" : " ") + button;
    }
    return visible;
  };
  room.sim.RunFor(0.1);
  EXPECT_EQ(shown(), "SelectButton PlusButton MinusButton");

  ASSERT_TRUE(ui.Click(panel + "SelectButton"));
  room.sim.RunFor(0.3);
  ASSERT_TRUE(room.Copy(0, tower)->isSelected());
  EXPECT_EQ(shown(), "DeselectButton RemoveButton ThrowButton RotationPad PlusButton MinusButton");

  const float before = room.Copy(1, tower)->transform().rotation().EulerAngles().y;
  const Vec2 pad = centre(panel + "RotationPad");
  fingers.BeginTouch(5, pad);
  room.sim.Step();
  for (int step = 1; step <= 10; ++step) {
    fingers.MoveTouch(5, pad + Vec2(10.0f * static_cast<float>(step), 0));
    room.sim.Step();
  }
  fingers.EndTouch(5, pad + Vec2(100, 0));
  room.sim.RunFor(0.2);
  const float turned = room.Copy(1, tower)->transform().rotation().EulerAngles().y;
  EXPECT_NEAR(std::fmod(before - turned + 360.0f, 360.0f), 50.5f, 0.5f);

  auto reach = [&] {
    return (room.Copy(1, tower)->transform().position() - hands.transform().position()).Magnitude();
  };
  const float near = reach();
  const Vec2 farther = centre(panel + "PlusButton");
  ASSERT_TRUE(ui.Press(farther, 2));
  room.sim.RunFor(1);
  EXPECT_GT(reach(), near + 0.05f);
  ui.Release(farther, 2);
  room.sim.RunFor(1);
  EXPECT_NEAR(reach(), near, 0.05f);

  ASSERT_TRUE(ui.Click(panel + "DeselectButton"));
  room.sim.RunFor(0.3);
  EXPECT_FALSE(room.Copy(0, tower)->isSelected());
  EXPECT_EQ(shown(), "SelectButton PlusButton MinusButton");
  ASSERT_TRUE(ui.Click(panel + "SelectButton"));
  room.sim.RunFor(0.3);
  ASSERT_TRUE(hands.IsHolding());
  hold(panel + "ThrowButton", 0.5);
  room.sim.Step();
  const sandbox::InventoryObject& thrown = *room.Copy(1, tower);
  ASSERT_NE(thrown.rb, nullptr);
  EXPECT_NEAR(thrown.rb->velocity().Magnitude(), 40, 3);
  EXPECT_FALSE(hands.IsHolding());

  const int crate = room.SpawnEverywhere("Crate", Vec3(0, 0.1f, 3));
  ASSERT_TRUE(ui.Click(panel + "SelectButton"));
  room.sim.RunFor(0.5);
  ASSERT_EQ(hands.currentItemObject.Get(), room.Copy(1, crate));
  ASSERT_TRUE(ui.Click(panel + "RemoveButton"));
  room.sim.RunFor(1);
  EXPECT_TRUE(room.Everywhere(crate, false));
  EXPECT_EQ(shown(), "SelectButton PlusButton MinusButton");
}

// On a phone, with a tower picked up (every button of the panel and the rotation pad shown), the catalogue
// button and the panel cover none of the game's own touch controls.
TEST(InventoryInputControllerTest, TheTouchPanelCoversNoneOfTheGamesTouchControls) {
  SandboxRoom room(2);
  engine::World& world = PlayOnAPhone(room, {"Controls/GameInput", "UI/InventaryWidget"});
  room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  const int tower = room.SpawnEverywhere("Tower", Vec3(0, 0, 6));
  engine::UiDriver ui(world);
  engine::Ui& screen = world.Get<engine::Ui>();
  room.sim.RunFor(0.1);
  ASSERT_TRUE(ui.Click("InventaryWidget/Controls/SelectButton"));
  room.sim.RunFor(0.3);
  ASSERT_TRUE(room.Copy(0, tower)->isSelected());

  auto rect = [&](const std::string& path) {
    const engine::Widget* widget = engine::Ui::Find<engine::Widget>(world, path);
    EXPECT_NE(widget, nullptr) << path;
    return widget ? screen.ScreenRect(*widget, screen.screenSize()) : engine::Rect{};
  };
  const std::string panel = "InventaryWidget/Controls/";
  std::vector<std::string> ours = {"InventaryWidget/OpenButton"};
  for (const char* name :
       {"DeselectButton", "RemoveButton", "ThrowButton", "RotationPad", "PlusButton", "MinusButton"}) {
    ours.push_back(panel + name);
  }
  for (const std::string& path : ours) EXPECT_TRUE(ui.IsVisible(path)) << path;
  for (const char* control :
       {"FireButton", "JumpButton", "ReloadButton", "GrenadeButton", "SmokeGrenadeButton",
        "MolotovGrenadeButton", "ZoomButton", "CameraDistanceButton", "CameraTypeButton", "BoardButton",
        "AutoshootToggle", "LeaveButton", "Joystick/Base"}) {
    const engine::Rect theirs = rect(std::string("GameInput/TouchControls/") + control);
    for (const std::string& path : ours) {
      const engine::Rect common = engine::Rect::Intersect(rect(path), theirs);
      EXPECT_TRUE(common.width() <= 0 || common.height() <= 0) << path << " covers " << control;
    }
  }
}

}  // namespace
