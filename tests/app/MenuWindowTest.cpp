#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/BotClient.h"
#include "app/WindowedGame.h"
#include "engine/World.h"
#include "engine/ui/UiDriver.h"
#include "match/GameController.h"
#include "menus/BaseScreen.h"
#include "menus/ScreenManager.h"
#include "net/MultiplayerController.h"
#include "service/client/NetworkClient.h"

namespace {

constexpr double DT = app::WindowedGame::SCREENSHOT_FRAME;
const std::string MAIN = "Menu/Canvas/MainMenuScreen/";

// The window off screen on its simulated clock, opened on the menu with one bot in the process.
class MenuWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::WindowedOptions options;
    options.bots = 1;
    options.menu = true;
    options.screenshot = testing::TempDir() + "menu.png";
    game = std::make_unique<app::WindowedGame>(options);
    std::string error;
    if (!game->Start(error)) GTEST_SKIP() << error;
  }

  engine::World& World() { return game->player().world(); }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / DT); ++frame) {
      if (done()) return true;
      game->Frame(DT);
    }
    return done();
  }
  bool InMainMenu() {
    const menus::ScreenManager* screens = menus::ScreenManager::instance(World());
    return screens && screens->IsINMainMenu() && screens->mainMenuScreen->isActive;
  }
  bool InRoom(engine::World& world) { return world.Get<service::NetworkClient>().InRoom(); }

  std::unique_ptr<app::WindowedGame> game;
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
  EXPECT_TRUE(RunUntil([&] { return !World().Get<service::NetworkClient>().IsConnected(); }, 5));
  EXPECT_FALSE(engine::UiDriver(World()).IsVisible("Menu/LoadingWindow"));
}

}  // namespace
