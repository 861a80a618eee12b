#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/WindowedGame.h"
#include "engine/World.h"
#include "menus/BaseScreen.h"
#include "menus/ScreenManager.h"

namespace apptest {

// The window off screen on its simulated clock, opened on the menu with one bot in the process.
class MenuWindow : public testing::Test {
 protected:
  static constexpr double DT = app::WindowedGame::SCREENSHOT_FRAME;

  // Opens the window with `options` on the menu, with one bot; skips the test where no window opens.
  void Open(app::WindowedOptions options, const std::string& screenshot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    options.bots = 1;
    options.menu = true;
    options.screenshot = testing::TempDir() + screenshot;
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

  std::unique_ptr<app::WindowedGame> game;
};

}  // namespace apptest
