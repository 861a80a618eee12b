#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "data/DataModel.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiDriver.h"
#include "menus/BaseScreen.h"
#include "menus/ScreenManager.h"
#include "net/MultiplayerController.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"

namespace menutest {

// Where the menu's screens are, from the root of the menu scene's interface.
inline std::string Screen(std::string_view name) {
  return "Menu/Canvas/" + std::string(name) + "/";
}
inline const std::string MAIN = Screen("MainMenuScreen");
inline const std::string SETTINGS = Screen("SettingsScreen");
inline const std::string ROOMS = Screen("RoomsScreen");
inline const std::string CREATE = Screen("CreateGameScreen");

// The simulated room whose worlds play the menu ("menu.screens"), each with the real content and the
// real "MainMenu" scene, reaching the relay through its simulated link. A world's menu is opened by
// OpenMenu, so that a test can prepare the stored profile first.
class MenuRoom {
 public:
  explicit MenuRoom(size_t clients = 1, std::map<std::string, std::string> settings = {})
      : sim(Options(clients, std::move(settings))) {
    for (size_t i = 0; i < clients; ++i) net::MultiplayerController::UseTransport(sim.World(i), sim.Link(i));
  }

  engine::World& World(size_t i = 0) { return sim.World(i); }
  engine::KeyValueStore& Store(size_t i = 0) { return World(i).Get<engine::KeyValueStore>(); }
  engine::UiDriver Ui(size_t i = 0) { return engine::UiDriver(World(i)); }
  menus::ScreenManager& Screens(size_t i = 0) { return *menus::ScreenManager::instance(World(i)); }
  net::MultiplayerController& Connection(size_t i = 0) {
    return *net::MultiplayerController::instance(World(i));
  }

  // Loads "MainMenu" in world i and runs until its main menu is shown.
  bool OpenMenu(size_t i = 0) {
    World(i).LoadScene("MainMenu");
    return InMainMenu(i);
  }
  bool InMainMenu(size_t i = 0, double maxSeconds = 5) {
    const bool shown = sim.RunUntil(
        [&] {
          menus::ScreenManager* screens = menus::ScreenManager::instance(World(i));
          return screens && screens->IsINMainMenu() && screens->mainMenuScreen->isActive &&
                 World(i).sceneName() == "MainMenu";
        },
        maxSeconds);
    if (!shown) ADD_FAILURE() << "client " << i << " did not reach the main menu";
    return shown;
  }
  // Clicks the path on world i's screen and runs a frame, as the window would.
  bool Click(const std::string& path, size_t i = 0) {
    const bool clicked = Ui(i).Click(path);
    sim.Step();
    return clicked;
  }
  bool Shows(const std::string& path, size_t i = 0) { return Ui(i).IsVisible(path); }

  sim::Simulation sim;

 private:
  static sim::SimulationOptions Options(size_t clients, std::map<std::string, std::string> settings) {
    sim::SimulationOptions options;
    options.clients = clients;
    options.settings = std::move(settings);
    options.settings[std::string(menus::ScreenManager::SCREENS_SETTING)] = "1";
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }
};

}  // namespace menutest
