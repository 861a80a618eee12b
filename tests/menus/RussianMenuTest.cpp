/*
 * Opens the menu with Russian set as the language and follows one player through links, saved
 * games and the shop, checking captions and the notices for a locked, a bought and a selected
 * item.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/DataModel.h"
#include "data/LocalStore.h"
#include "data/StatisticsManager.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Ui.h"
#include "menus/MenuRoom.h"

namespace menutest {
namespace {

const std::string SHOP = Screen("ShopScreen");

// A player who chose Russian reads the captions and the shop's own notices in Russian.
TEST(RussianMenu, CaptionsAndTheShopsNoticesAreRussian) {
  MenuRoom room(1, {{"game.language", "Russian"}});
  ASSERT_TRUE(room.OpenMenu());
  ASSERT_TRUE(room.Click(MAIN + "Links/PrivacyButton"));
  // Searching at position 0 only makes this a test of the beginning; the address after the word is
  // left open.
  EXPECT_EQ(room.Ui().TextOf(MAIN + "Link").rfind("Открыть ", 0), 0u) << room.Ui().TextOf(MAIN + "Link");
  EXPECT_EQ(room.Ui().TextOf(MAIN + "SavedGamesButton"), "Сохранённые игры");
  ASSERT_TRUE(room.Click(MAIN + "SavedGamesButton"));
  EXPECT_EQ(room.Ui().TextOf(Screen("SavedGamesScreen") + "Title"), "Сохранённые игры");
  ASSERT_TRUE(room.Click(Screen("SavedGamesScreen") + "BackButton"));
  ASSERT_TRUE(room.Click(MAIN + "ShopButton"));
  EXPECT_EQ(room.Ui().TextOf(SHOP + "Tab0"), "Оружие");

  // Finds the row by its name, which stays untranslated. When nothing matches, it records a
  // failure and returns a path without a row.
  auto row = [&](std::string_view id) {
    const auto* list =
        engine::Ui::FindObject(room.World(), SHOP + "Items")->GetComponent<engine::ScrollList>();
    for (size_t i = 0; i < list->rowCount(); ++i) {
      const std::string path = SHOP + "Items/Row" + std::to_string(i);
      if (room.Ui().TextOf(path + "/Name") == id) return path;
    }
    ADD_FAILURE() << "no row shows " << id;
    return SHOP + "Items/None";
  };
  ASSERT_TRUE(room.Click(row("Sniper")));
  EXPECT_EQ(room.Ui().TextOf(SHOP + "Notice"), "Откроется на уровне 5");

  const data::DataModel& catalog = *data::DataModel::instance(room.World());
  // Lifts the player one point above the first threshold: at a threshold of 100 with 30 points, it
  // adds 71. The purchase below follows this and the new balance.
  data::StatisticsManager::AddExp(
      catalog.playerExpLevels.at(0) + 1 - data::DataModel::PlayerExp(room.World()), room.World());
  data::LocalStore::SetCurrencyBalance(200, room.World());
  ASSERT_TRUE(room.Click(row("AK")));
  EXPECT_EQ(room.Ui().TextOf(SHOP + "BuyButton"), "Купить");
  ASSERT_TRUE(room.Click(SHOP + "BuyButton"));
  EXPECT_EQ(room.Ui().TextOf(SHOP + "Notice"), "Куплено");
  EXPECT_EQ(room.Ui().TextOf(SHOP + "ApplyButton"), "Выбрано");
}

}  // namespace
}  // namespace menutest
