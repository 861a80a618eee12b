#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "data/StoreKeys.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDriver.h"
#include "match/GameController.h"
#include "menus/MenuRoom.h"
#include "net/GameSim.h"
#include "sandbox/GameSavingManager.h"
#include "sandbox/SavedGameDocument.h"
#include "service/client/NetworkClient.h"

namespace menutest {
namespace {

using sandbox::GameSavingManager;

// Ann builds in a sandbox match, pauses with Escape and saves the layout as "Castle" from the pause
// window; a name with the titles' separator in it is refused on screen and nothing more is saved.
TEST(SavedGamesTest, TheLayoutIsSavedFromThePauseWindowUnderTheNameAndTheTime) {
  nettest::GameSim game(1);
  ASSERT_TRUE(game.QuickPlay(0, core::GameMode::Sandbox));
  engine::World& ann = game.World(0);
  ASSERT_TRUE(game.sim.RunUntil([&] { return match::GameController::instance(ann)->OurPlayer.Get(); }, 20));
  for (const char* name : {"Crate", "Tower"}) {
    engine::World::Scope scope(ann);
    ASSERT_NE(game.Client(0).Instantiate(name, engine::Vec3(0, 0, 5), engine::Quat::Identity(), 0, {},
                                         service::OwnershipMode::Takeover),
              nullptr);
  }
  game.sim.RunFor(0.5);
  engine::Input& keys = ann.Get<engine::Input>();
  keys.PressKey("Escape");
  game.sim.Step();
  keys.ReleaseKey("Escape");
  game.sim.Step();
  engine::UiDriver ui(ann);
  const std::string panel = "MatchSystems/GameWindow/PausePanel/SaveGamePanel/";
  ASSERT_TRUE(ui.IsVisible(panel + "OpenButton"));
  EXPECT_FALSE(ui.IsVisible(panel + "Form"));

  ASSERT_TRUE(ui.Click(panel + "OpenButton"));
  ASSERT_TRUE(ui.Type(panel + "Form/NameInput", "Castle"));
  ASSERT_TRUE(ui.Click(panel + "Form/SaveButton"));
  game.sim.Step();
  EXPECT_FALSE(ui.IsVisible(panel + "Form"));
  const std::vector<std::string> titles = GameSavingManager::GetSavedGamesList(ann);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_TRUE(std::regex_match(titles[0], std::regex("Castle game_(0[1-9]|1[0-2]):[0-5][0-9]:[0-5][0-9]")))
      << titles[0];
  EXPECT_EQ(ui.TextOf(panel + "Message"), "Saved as \"" + titles[0] + "\"");
  const auto saved = GameSavingManager::GetSavedGame(titles[0], ann);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->items.size(), 2u);
  EXPECT_EQ(saved->sceneName, ann.sceneName());

  ASSERT_TRUE(ui.Click(panel + "OpenButton"));
  ASSERT_TRUE(ui.Type(panel + "Form/NameInput", "Barn|Yard"));
  ASSERT_TRUE(ui.Click(panel + "Form/SaveButton"));
  game.sim.Step();
  EXPECT_TRUE(ui.IsVisible(panel + "Form"));
  EXPECT_TRUE(ui.IsVisible(panel + "Message"));
  EXPECT_NE(ui.TextOf(panel + "Message").find("may not hold '|'"), std::string::npos)
      << ui.TextOf(panel + "Message");
  EXPECT_EQ(GameSavingManager::GetSavedGamesList(ann), titles);
}

// A layout of the given title on that map with a crate.
match::SavedGameInfo Layout(const std::string& title, const std::string& scene) {
  match::SavedGameItem crate;
  crate._templateName = "Crate";
  crate.pos = engine::Vec3(2, 0, 3);
  return match::SavedGameInfo{title, scene, {crate}};
}

// Bob's profile holds three layouts, one of them broken. On the saved games screen he sees the three
// titles; the broken one tells him why it does not load and he stays in the menu; he deletes one and
// loads the last into a new room named after it.
TEST(SavedGamesTest, TheMenuListsDeletesAndLoadsTheSavedLayoutsAndShowsWhyOneDoesNotLoad) {
  MenuRoom room;
  engine::World& bob = room.World();
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Fort game_01:02:03", "SmallTown"), bob), "");
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Broken game_02:00:00", "SmallTown"), bob), "");
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Farm game_03:00:00", "smalltown"), bob), "");
  room.Store().SetString("Broken game_02:00:00", "{ \"scene_name\": \"SmallTown\", \"objects\": [");
  ASSERT_TRUE(room.OpenMenu());
  const std::string screen = Screen("SavedGamesScreen");
  ASSERT_TRUE(room.Click(MAIN + "SavedGamesButton"));
  ASSERT_TRUE(room.Shows(screen + "Games"));
  const char* listed[] = {"Fort game_01:02:03", "Broken game_02:00:00", "Farm game_03:00:00"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(room.Ui().TextOf(screen + "Games/Row" + std::to_string(i) + "/Title"), listed[i]) << i;
  }
  EXPECT_FALSE(room.Shows(screen + "Message"));

  ASSERT_TRUE(room.Click(screen + "Games/Row1"));
  room.sim.RunFor(0.5);
  EXPECT_TRUE(room.Shows(screen + "Message"));
  EXPECT_NE(room.Ui().TextOf(screen + "Message").find("\"Broken game_02:00:00\" cannot be read"),
            std::string::npos)
      << room.Ui().TextOf(screen + "Message");
  EXPECT_FALSE(room.Shows("Menu/Canvas/LoadingIndicator"));
  EXPECT_FALSE(room.sim.Client(0).InRoom());

  ASSERT_TRUE(room.Click(screen + "Games/Row0/DeleteButton"));
  EXPECT_EQ(GameSavingManager::GetSavedGamesList(bob),
            (std::vector<std::string>{"Broken game_02:00:00", "Farm game_03:00:00"}));
  EXPECT_FALSE(room.Store().HasKey("Fort game_01:02:03"));
  EXPECT_EQ(room.Ui().TextOf(screen + "Games/Row0/Title"), "Broken game_02:00:00");
  EXPECT_FALSE(room.Shows(screen + "Games/Row2"));

  ASSERT_TRUE(room.Click(screen + "Games/Row1"));
  EXPECT_TRUE(room.Shows("Menu/Canvas/LoadingIndicator"));
  ASSERT_TRUE(
      room.sim.RunUntil([&] { return room.sim.Client(0).InRoom() && bob.sceneName() == "SmallTown"; }));
  EXPECT_EQ(room.sim.Client(0).CurrentRoom()->name, "Farm game_03:00:00");
  EXPECT_EQ(net::MultiplayerController::gameType(bob), core::GameMode::Sandbox);
}

}  // namespace
}  // namespace menutest
