/*
 * Takes the windowed game from the main menu into a match and back, with one bot in the same
 * process. The fixture opens the window before the test, and RunUntil plays frames until a
 * condition holds or its simulated seconds run out, so each step waits for the one before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/BotClient.h"
#include "app/MenuWindow.h"
#include "app/WindowedGame.h"
#include "engine/World.h"
#include "engine/ui/UiDriver.h"
#include "match/GameController.h"
#include "menus/BaseScreen.h"
#include "menus/ScreenManager.h"
#include "net/MultiplayerController.h"
#include "service/client/NetworkClient.h"

namespace {

const std::string MAIN = "Menu/Canvas/MainMenuScreen/";

class MenuWindowTest : public apptest::MenuWindow {
 protected:
  // A skip raised in Open only leaves Open, but gtest then passes over the test body, so a body
  // can rely on a started game.
  void SetUp() override { Open({}, "menu.png"); }
  bool InRoom(engine::World& world) { return world.Get<service::NetworkClient>().InRoom(); }
};

TEST_F(MenuWindowTest, TheWindowStartsOnTheMenuPlaysAQuickMatchWithTheBotsAndComesBack) {
  ASSERT_TRUE(RunUntil([&] { return InMainMenu(); }, 5));
  EXPECT_FALSE(InRoom(World()));
  EXPECT_FALSE(InRoom(game->Bot(0).world()));

  ASSERT_TRUE(engine::UiDriver(World()).Click(MAIN + "TeamFightButton"));
  ASSERT_TRUE(RunUntil([&] { return game->player().OurCharacter() != nullptr; }, 20));
  EXPECT_EQ(net::MultiplayerController::gameType(World()), core::GameMode::TeamFight);
  // The bot followed into our room, in our mode.
  ASSERT_TRUE(RunUntil([&] { return InRoom(game->Bot(0).world()); }, 10));
  EXPECT_EQ(game->Bot(0).world().Get<service::NetworkClient>().CurrentRoom()->name,
            World().Get<service::NetworkClient>().CurrentRoom()->name);

  match::GameController::instance(World())->GoToMainMenu();
  ASSERT_TRUE(RunUntil([&] { return InMainMenu(); }, 10));
  // The disconnect has a wait of its own, so it may come after the menu is back.
  EXPECT_TRUE(RunUntil([&] { return !World().Get<service::NetworkClient>().IsConnected(); }, 5));
  EXPECT_FALSE(engine::UiDriver(World()).IsVisible("Menu/LoadingWindow"));
}

}  // namespace
