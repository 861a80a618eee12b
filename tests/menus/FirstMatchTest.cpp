#include <gtest/gtest.h>

#include <string>

#include "character/CharacterMotor.h"
#include "character/PlayerClothingManager.h"
#include "data/LocalStore.h"
#include "data/ShopItem.h"
#include "data/StoreKeys.h"
#include "match/GameController.h"
#include "menus/MenuRoom.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "support/ContentWorld.h"

namespace menutest {
namespace {

using data::StoreKeys;

const std::string SHOP = Screen("ShopScreen");

// The row of the shop's current tab that shows this item.
std::string ShopRow(MenuRoom& room, const std::string& id) {
  for (int i = 0; i < 64; ++i) {
    const std::string row = SHOP + "Items/Row" + std::to_string(i);
    if (room.Ui().TextOf(row + "/Name") == id) return row;
  }
  ADD_FAILURE() << "no row shows " << id;
  return SHOP + "Items/None";
}

// The hat a rooster shows, empty when none.
std::string HatOn(const character::CharacterMotor& rooster) {
  const auto* clothing = rooster.GetComponent<character::PlayerClothingManager>();
  const data::ShopItem* hat = clothing ? clothing->lastHat.Get() : nullptr;
  return hat && hat->gameObject().activeInHierarchy() ? hat->id : "";
}

// A person's first match, all by clicks and typing on client 0's menu: a nickname, a hat bought and
// applied in the shop, quick play. Client 1 quick-plays into the same team fight and sees that rooster
// under that name with that hat.
TEST(FirstMatchTest, TheNicknameAndTheHatChosenInTheMenuAreWhatAnotherClientSeesInTheMatch) {
  MenuRoom room(2);
  ASSERT_TRUE(room.OpenMenu(0));
  data::LocalStore::SetCurrencyBalance(200, room.World(0));

  ASSERT_TRUE(room.Ui().Type(MAIN + "NameInput", "Zolotoy"));
  ASSERT_TRUE(room.Click(MAIN + "ShopButton"));
  ASSERT_TRUE(room.Click(SHOP + "Tab2"));
  ASSERT_TRUE(room.Click(ShopRow(room, "TopHat")));
  ASSERT_TRUE(room.Click(SHOP + "BuyButton"));
  EXPECT_EQ(room.Store().GetString(StoreKeys::HAT), "TopHat");
  // Another hat only tried on, then the bought one applied again by its button.
  ASSERT_TRUE(room.Click(ShopRow(room, "Cap")));
  ASSERT_TRUE(room.Click(ShopRow(room, "TopHat")));
  EXPECT_EQ(room.Ui().TextOf(SHOP + "ApplyButton"), "Apply");
  ASSERT_TRUE(room.Click(SHOP + "ApplyButton"));
  EXPECT_EQ(room.Ui().TextOf(SHOP + "ApplyButton"), "Applied");
  EXPECT_EQ(room.Store().GetString(StoreKeys::HAT), "TopHat");
  ASSERT_TRUE(room.Click(SHOP + "BackButton"));
  ASSERT_TRUE(room.Click(MAIN + "TeamFightButton"));

  auto ourRooster = [&](size_t i) -> character::CharacterMotor* {
    match::GameController* controller = match::GameController::instance(room.World(i));
    return controller ? controller->OurPlayer.Get() : nullptr;
  };
  ASSERT_TRUE(room.sim.RunUntil([&] { return ourRooster(0) != nullptr; }, 20));
  EXPECT_EQ(room.sim.Client(0).Nickname(), "Zolotoy");

  ASSERT_TRUE(room.OpenMenu(1));
  ASSERT_TRUE(room.Click(MAIN + "TeamFightButton", 1));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.sim.Client(1).InRoom(); }, 20));
  EXPECT_EQ(room.sim.Client(1).CurrentRoom()->name, room.sim.Client(0).CurrentRoom()->name);

  const int viewId = ourRooster(0)->GetComponent<service::NetViewComponent>()->viewId;
  ASSERT_TRUE(room.sim.RunUntil([&] { return support::RoosterCopy(room.sim, 1, viewId) != nullptr; }, 20));
  room.sim.RunFor(0.5);
  const character::CharacterMotor& seen = *support::RoosterCopy(room.sim, 1, viewId);
  EXPECT_EQ(seen.playerInfo.name, "Zolotoy");
  EXPECT_EQ(HatOn(seen), "TopHat");
  EXPECT_NE(seen.gameObject().name().find("Zolotoy"), std::string::npos) << seen.gameObject().name();
  // Client 1's own rooster, which bought nothing, comes to client 0 bare-headed.
  ASSERT_TRUE(room.sim.RunUntil([&] { return ourRooster(1) != nullptr; }, 20));
  const int theirId = ourRooster(1)->GetComponent<service::NetViewComponent>()->viewId;
  ASSERT_TRUE(room.sim.RunUntil([&] { return support::RoosterCopy(room.sim, 0, theirId) != nullptr; }, 20));
  room.sim.RunFor(0.5);
  EXPECT_EQ(HatOn(*support::RoosterCopy(room.sim, 0, theirId)), "NoHat");
}

}  // namespace
}  // namespace menutest
