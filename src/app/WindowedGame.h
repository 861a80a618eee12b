#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/WindowedOptions.h"
#include "engine/math/Vec2.h"

namespace render {
class FrameDriver;
class Window;
}  // namespace render

namespace service {
class EnetRelayHost;
class LoopbackNetwork;
}  // namespace service

namespace controls {
class GameInputController;
}

namespace app {

class BotClient;
class TeamTint;

// The game in a window: one person plays matches against bots in this process.
//
// The window opens on the menu (the loading window, then the main menu), from which our client starts
// its matches, and comes back to it after each; with a match asked on the command line (see
// WindowedOptions::menu) our client quick-plays that mode and map at once instead.
//
// Our client and the bot clients are game worlds of this process. They meet on the relay named by
// --server, or else on a relay of this process: on UDP at 127.0.0.1 (a free port) while a person
// plays, on a loopback network stepped with the worlds while a screenshot is taken. Our client goes
// first, as the person at the keyboard or the touch screen (the menu's screens, the match scene's
// GameInputController; the cameras and their CameraSwitcher on a "Player" object and the minimap in the
// top-left corner on a "MiniMap" object, both staying through the scenes; sound through SDL; characters
// tinted by team); whenever our client enters a room, every bot that is in none presses quick play for its
// mode, so they fill it. The window follows the desktop settings' window mode.
//
// Each frame the relay of this process serves what reached it, the window's events go to our world's
// input, every world steps one frame, the window captures the mouse as the controls ask, and our world
// is drawn. Playing, a frame lasts the real time since the previous one and is shown at the display's
// rate until the window is closed; then every client leaves. A screenshot run steps SCREENSHOT_FRAME
// seconds a frame on the simulated clock, off screen, our character standing with its team picked as a
// bot picks it, and writes the last frame as a PNG.
class WindowedGame {
 public:
  static constexpr double SCREENSHOT_FRAME = 1.0 / 60;
  // The minimap's corner of the screen, in fractions of the screen from the bottom-left.
  static constexpr engine::Vec2 MINIMAP_POSITION{0.01f, 0.68f};
  static constexpr engine::Vec2 MINIMAP_SIZE{0.18f, 0.3f};
  // Seconds every client has to close its connection once the window is closed.
  static constexpr double LEAVE_TIMEOUT = 5;

  explicit WindowedGame(WindowedOptions options);
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // Opens the window and starts the relay and the clients; false with the reason in `error`.
  bool Start(std::string& error);
  // Plays until the window is closed, then leaves; false with the reason in `error` when our client
  // cannot play (no connection to the relay, ...).
  bool Play(std::string& error);
  // Renders the frames and writes the last one; false with the reason in `error`.
  bool TakeScreenshot(std::string& error);

  // One frame of this length, drawn into the back buffer; false once the window was asked to close.
  bool Frame(double frameTime);

  BotClient& player() { return *player_; }
  size_t BotCount() const { return bots_.size(); }
  BotClient& Bot(size_t i) { return *bots_.at(i); }
  render::Window& window() { return *window_; }
  // The match scene's input controller of our client, or null between scenes.
  controls::GameInputController* controls();

 private:
  bool screenshotRun() const { return !options_.screenshot.empty(); }
  BotClient& AddClient(const std::string& name, uint64_t seed, bool bot);
  // Opens the menu screen of --screen, once.
  void OpenAskedScreen();
  void LeaveAll();

  WindowedOptions options_;
  std::unique_ptr<service::EnetRelayHost> relay_;
  std::unique_ptr<service::LoopbackNetwork> loopback_;
  // The relay the clients reach over UDP, "HOST:PORT".
  std::string server_;
  std::unique_ptr<BotClient> player_;
  std::vector<std::unique_ptr<BotClient>> bots_;
  bool botsJoined_ = false;
  bool screenOpened_ = false;
  std::unique_ptr<TeamTint> tint_;
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::FrameDriver> driver_;
  // The simulated clock of the loopback network.
  double now_ = 0;
};

// `rooster` with a window: reads the arguments and plays, or takes the screenshot. The exit code.
int RunWindowedGame(std::span<const std::string> args);

}  // namespace app
