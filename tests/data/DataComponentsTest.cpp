/*
 * Checks that data components can be built from JSON content, through a scene file and through a
 * template. A test writes its JSON into a ContentCopy, points the MenuWorld's content.dir at that
 * folder and registers the component types before it loads anything. It then reads the finished
 * objects and their fields back from the world.
 */
#include "data/DataComponents.h"

#include <gtest/gtest.h>

#include "data/BootsShopItem.h"
#include "data/DataModel.h"
#include "data/LocalStore.h"
#include "data/MenuWorld.h"
#include "data/StorageController.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"

namespace {

using datatest::ContentCopy;
using datatest::MenuWorld;

TEST(DataComponents, AMenuSceneFileBuildsTheProfileWalletAndCatalogue) {
  ContentCopy content("menu-scene");
  content.Write("scenes/MainMenu.json", R"({"objects": [
    {"name": "Profile", "components": [{"type": "StorageController"}]},
    {"name": "Catalogue", "components": [{"type": "DataModel"}]},
    {"name": "Wallet", "components": [{"type": "LocalStore"}]}]})");
  MenuWorld menu({{"content.dir", content.dir()}});
  // Registration has to precede the load, because the JSON names its components by type and
  // MenuWorld registers none itself. The installed loader then takes the place of MenuWorld's own,
  // which builds the menu in code.
  data::RegisterDataComponents(menu.world().Get<engine::ComponentRegistry>());
  engine::InstallSceneLoader(menu.world());
  menu.OpenMenu();
  ASSERT_NE(data::StorageController::instance(menu.world()), nullptr);
  ASSERT_NE(data::LocalStore::instance(menu.world()), nullptr);
  ASSERT_NE(menu.catalog(), nullptr);
  EXPECT_TRUE(data::DataModel::isPrefabsLoaded(menu.world()));
  // The balance reads -1 until the start grant, so 10 shows that the wallet built from JSON also
  // ran its first frames.
  EXPECT_EQ(data::LocalStore::currencyBalance(menu.world()), 10);
}

TEST(DataComponents, ShoesFromATemplateShowAndHideAsAPair) {
  ContentCopy content("boots");
  content.Write("templates/Look/Boots.json", R"({
    "name": "LeftBoot",
    "components": [{"type": "BootsShopItem", "fields": {"id": "boots", "price": 40, "icon": "icons/boots",
      "isFreeGood": false, "openingLevel": 2, "experience": 3, "scaleForShop": 0.5, "rightShoe": "RightBoot"}}],
    "children": [{"name": "RightBoot"}]})");
  MenuWorld menu({{"content.dir", content.dir()}});
  data::RegisterDataComponents(menu.world().Get<engine::ComponentRegistry>());
  engine::GameObject* left = engine::Templates::Spawn(menu.world(), "Look/Boots");
  ASSERT_NE(left, nullptr);
  auto* boots = left->GetComponent<data::BootsShopItem>();
  ASSERT_NE(boots, nullptr);
  EXPECT_EQ(boots->id, "boots");
  EXPECT_EQ(boots->price, 40);
  EXPECT_EQ(boots->icon, "icons/boots");
  EXPECT_EQ(boots->openingLevel, 2);
  EXPECT_EQ(boots->experience, 3);
  EXPECT_FLOAT_EQ(boots->scaleForShop, 0.5f);
  // The JSON gives only the name "RightBoot"; spawning must have resolved it to the child object,
  // which the checks below dereference.
  ASSERT_TRUE(boots->rightShoe);

  // Show is called through the base type, so the pair must stay together even for code that knows
  // only ShopItem.
  data::ShopItem& item = *boots;
  item.Show(false);
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(boots->rightShoe->activeSelf());
  item.Show(true);
  EXPECT_TRUE(left->activeSelf());
  EXPECT_TRUE(boots->rightShoe->activeSelf());
}

}  // namespace
