#include "sandbox/InventaryWidget.h"

#include <gtest/gtest.h>

#include "character/CharacterMotor.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiDriver.h"
#include "net/MultiplayerController.h"
#include "sandbox/InventoryCarObject.h"
#include "sandbox/SandboxRoom.h"

using engine::Vec3;
using sandboxtest::SandboxRoom;

namespace {

// Bob opens the catalogue on an arena that offers props and buildings only, taps a locked trampoline,
// then a crate, which he then holds, and looks at the buildings.
TEST(InventaryWidgetTest, TheCatalogueOffersTheArenasCategoriesAndCreatesWhatIsTapped) {
  SandboxRoom room(2);
  engine::World& world = room.sim.World(1);
  net::MultiplayerController::gameType(world) = core::GameMode::Sandbox;
  match::ArenaScript::instance(world)->allowedInvCategories = {data::InventoryCategoryType::Props,
                                                               data::InventoryCategoryType::Buildings};
  const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  match::GameController::instance(world)->OurPlayer =
      room.sim.Client(1).FindView(bob)->GetComponent<character::CharacterMotor>();
  {
    engine::World::Scope scope(world);
    engine::Templates::Spawn(world, "UI/InventaryWidget");
  }
  room.sim.RunFor(0.1);
  engine::UiDriver ui(world);
  const std::string window = "InventaryWidget/Window/";
  EXPECT_FALSE(ui.IsVisible(window));
  ASSERT_TRUE(ui.Click("InventaryWidget/OpenButton"));
  EXPECT_TRUE(ui.IsVisible(window + "Tabs/Props"));
  EXPECT_TRUE(ui.IsVisible(window + "Tabs/Buildings"));
  for (const char* hidden : {"Tabs/Vehicles", "Tabs/Pets", "Tabs/Memes"})
    EXPECT_FALSE(ui.IsVisible(window + hidden));
  EXPECT_TRUE(ui.IsVisible(window + "Items/Trampoline/Lock"));

  EXPECT_TRUE(ui.Click(window + "Items/Trampoline"));
  room.sim.RunFor(0.5);
  EXPECT_FALSE(ui.IsVisible("InventaryWidget/LoadingLock"));
  EXPECT_EQ(room.Count(1), 0u);

  ASSERT_TRUE(ui.Click(window + "Items/Crate"));
  EXPECT_TRUE(ui.IsVisible("InventaryWidget/LoadingLock"));
  room.sim.RunFor(1);
  EXPECT_FALSE(ui.IsVisible("InventaryWidget/LoadingLock"));
  ASSERT_TRUE(room.Hands(1, bob).IsHolding());
  EXPECT_EQ(room.Hands(1, bob).currentItemObject->templateName(), "Crate");
  EXPECT_EQ(room.Count(0), 1u);

  ASSERT_TRUE(ui.Click(window + "Tabs/Buildings"));
  EXPECT_TRUE(ui.IsVisible(window + "Items/Tower"));
  EXPECT_FALSE(ui.IsVisible(window + "Items/Crate"));
}

// On an arena that allows every category, Bob finds the cars among the catalogue's tabs: the jeep, the
// one car the sandbox places, and none of the aircraft; he taps it and drives off with it in his hands.
TEST(InventaryWidgetTest, TheVehiclesTabListsThePlacedCarsAndATapCreatesOne) {
  SandboxRoom room(2);
  engine::World& world = room.sim.World(1);
  net::MultiplayerController::gameType(world) = core::GameMode::Sandbox;
  const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  match::GameController::instance(world)->OurPlayer =
      room.sim.Client(1).FindView(bob)->GetComponent<character::CharacterMotor>();
  {
    engine::World::Scope scope(world);
    engine::Templates::Spawn(world, "UI/InventaryWidget");
  }
  room.sim.RunFor(0.1);
  engine::UiDriver ui(world);
  const std::string window = "InventaryWidget/Window/";
  ASSERT_TRUE(ui.Click("InventaryWidget/OpenButton"));
  EXPECT_FALSE(ui.IsVisible(window + "Tabs/Air"));
  EXPECT_FALSE(ui.IsVisible(window + "Tabs/Horses"));
  ASSERT_TRUE(ui.Click(window + "Tabs/Vehicles"));
  EXPECT_TRUE(ui.IsVisible(window + "Items/Jeep"));
  for (const char* absent : {"Items/Buggy", "Items/MonsterTruck", "Items/Moto"})
    EXPECT_FALSE(ui.IsVisible(window + absent)) << absent;
  ASSERT_TRUE(ui.Click(window + "Items/Jeep"));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Hands(1, bob).IsHolding(); }));
  EXPECT_EQ(room.Hands(1, bob).currentItemObject->templateName(), "Jeep");
  EXPECT_NE(room.Hands(1, bob).currentItemObject->GetComponent<sandbox::InventoryCarObject>(), nullptr);
}

}  // namespace
