#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "core/GameMode.h"
#include "data/MapID.h"

namespace app {

// What `rooster` with a window is asked to do.
struct WindowedOptions {
  static constexpr int MAX_BOTS = 31;
  static constexpr int MAX_FRAMES = 100000;
  static constexpr double MAX_PERIOD = 86400;

  bool help = false;
  // "HOST:PORT" of a rooster-relay; a relay in this process when empty.
  std::string server;
  // Bot clients in this process that join our room.
  int bots = 5;
  core::GameMode mode = core::GameMode::PvP;
  data::MapID map = data::MapID::Dust2;
  std::string name = "Player";
  bool fullScreen = false;
  // The on-screen touch controls instead of the keyboard and the mouse (the mouse works them).
  bool touch = false;
  // The window opens on the menu, and matches start from it; otherwise our client quick-plays `mode`
  // on `map` at once. The command line asks for the menu unless it gives --mode or --map, or a
  // screenshot without --screen.
  bool menu = false;
  // The menu screen to open once the menu is shown ("MainMenu", "Settings", "Shop", "Rooms",
  // "CreateGame"); the main menu when empty.
  std::string screen;
  // A PNG file: the game runs off screen for `frames` frames and the last one is written there.
  std::string screenshot;
  int frames = 600;
  // A JSON file: the widgets shown in the screenshot's frame (see UiDump.h).
  std::string uiDump;
  // Seconds of one match period (the world setting "match.levelDuration"); the game's own when unset.
  std::optional<double> period;
  std::string contentDir;
  // More settings of our client's world: the keys ("keys.jump" = "J", see GameInputController), the
  // device class ("device.tier" = "weak" or "strong", see data/Device.h), ...
  std::map<std::string, std::string> settings;
  // Seeds our world; bot i gets seed + i.
  uint64_t seed = 1;
};

std::string WindowedUsage();

// Reads rooster's arguments (without the program's name) for the window. A bad argument gives
// nothing, with the reason in `error`.
std::optional<WindowedOptions> ParseWindowedOptions(std::span<const std::string> args, std::string& error);

// `rooster` opens its window for these arguments: not --headless, and a display to open it on (X11,
// Wayland, or a video driver named by SDL_VIDEODRIVER), a screenshot to take off screen, or --help
// (the window's options and controls are listed without a display too).
bool WantsWindow(std::span<const std::string> args);

}  // namespace app
