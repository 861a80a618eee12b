#include "sandbox/InventaryWidget.h"

#include <gtest/gtest.h>

#include "character/CharacterMotor.h"
#include "data/DataModel.h"
#include "data/ShopItem.h"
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

// On an arena that allows every category, Bob finds the sandbox's cars and motorbike among the catalogue's
// tabs, and none of the aircraft; a tap on each puts one in his hands, a car object (the motorbike's a
// motorbike object), which he drops before the next: every client ends with the four.
TEST(InventaryWidgetTest, TheVehiclesTabListsThePlacedVehiclesAndATapCreatesEach) {
  SandboxRoom room(2);
  engine::World& world = room.sim.World(1);
  net::MultiplayerController::gameType(world) = core::GameMode::Sandbox;
  const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  match::GameController::instance(world)->OurPlayer =
      room.sim.Client(1).FindView(bob)->GetComponent<character::CharacterMotor>();
  {
    engine::World::Scope scope(world);
    // Bob has bought the vehicles the shop sells.
    for (const data::InventoryCategoryItem& item :
         data::DataModel::instance(world)->GetInvCategory(data::InventoryCategoryType::Vehicles)->items) {
      if (auto* shopItem = item.object ? item.object->GetComponent<data::ShopItem>() : nullptr)
        shopItem->SetIsBought(true);
    }
    engine::Templates::Spawn(world, "UI/InventaryWidget");
  }
  room.sim.RunFor(0.1);
  engine::UiDriver ui(world);
  const std::string window = "InventaryWidget/Window/";
  ASSERT_TRUE(ui.Click("InventaryWidget/OpenButton"));
  EXPECT_FALSE(ui.IsVisible(window + "Tabs/Air"));
  EXPECT_FALSE(ui.IsVisible(window + "Tabs/Horses"));
  sandbox::PlayerInventaryManager& hands = room.Hands(1, bob);
  for (const std::string name : {"Jeep", "Buggy", "MonsterTruck", "Motorbike"}) {
    SCOPED_TRACE(name);
    if (!ui.IsVisible(window + "Tabs/Vehicles")) {
      ASSERT_TRUE(ui.Click("InventaryWidget/OpenButton"));
    }
    ASSERT_TRUE(ui.Click(window + "Tabs/Vehicles"));
    ASSERT_TRUE(ui.Click(window + "Items/" + name));
    ASSERT_TRUE(room.sim.RunUntil([&] { return hands.IsHolding(); }));
    EXPECT_EQ(hands.currentItemObject->templateName(), name);
    const auto* car = hands.currentItemObject->GetComponent<sandbox::InventoryCarObject>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(dynamic_cast<const sandbox::InventoryMotoObject*>(car) != nullptr, name == "Motorbike");
    {
      engine::World::Scope scope(world);
      hands.DeselectCurrentItem();
    }
    room.sim.RunFor(1);
  }
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(room.sim.World(i).FindObjectsOfType<sandbox::InventoryCarObject>().size(), 4u) << i;
}

}  // namespace
