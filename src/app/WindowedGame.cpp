/*
 * Runs the game in a window: our own client, the bots and, unless a server is named, the network
 * between them. Start chooses the network, then opens the window, builds the player's world and
 * the bots, and creates the frame driver last. After that the caller uses either Play, which
 * follows the real clock and lets everybody leave at the end, or TakeScreenshot, which runs a set
 * number of frames of fixed length and saves the last picture. Both go through Frame, which uses
 * the window, player and driver unchecked and so needs a Start that succeeded.
 */
#include "app/WindowedGame.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/BotClient.h"
#include "app/ClientReport.h"
#include "app/GameWorld.h"
#include "app/ScreenshotRide.h"
#include "app/TeamTint.h"
#include "app/UiDump.h"
#include "controls/BotTeamChooser.h"
#include "controls/CameraSwitcher.h"
#include "controls/FPSCamera.h"
#include "controls/GameInputController.h"
#include "controls/KillerCamera.h"
#include "controls/MiniMapCamera.h"
#include "controls/TPSCamera.h"
#include "data/Device.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "match/GameController.h"
#include "menus/BaseScreen.h"
#include "menus/DesktopSettings.h"
#include "menus/ScreenManager.h"
#include "net/MultiplayerController.h"
#include "render/FrameDriver.h"
#include "render/Screenshot.h"
#include "render/Window.h"
#include "service/EnetRelayHost.h"
#include "service/LoopbackNetwork.h"
#include "service/client/NetworkClient.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/HeliCamera.h"
#include "vehicles/HorseCamera.h"

namespace app {

namespace {

constexpr const char* LOCAL_HOST = "127.0.0.1";

// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// A world without a network client is simply not in a room.
bool InRoom(engine::World& world) {
  const service::NetworkClient* client = world.Find<service::NetworkClient>();
  return client && client->InRoom();
}

}  // namespace

WindowedGame::WindowedGame(WindowedOptions options) : options_(std::move(options)) {}

// Defined here because destroying the owned objects needs their complete types, which this file
// includes.
WindowedGame::~WindowedGame() = default;

controls::GameInputController* WindowedGame::controls() {
  return controls::GameInputController::instance(player_->world());
}

// Start must have chosen the network first, since this reads loopback_ or else server_. The
// returned reference stays good while bots_ grows, because the vector holds pointers and not the
// clients themselves.
BotClient& WindowedGame::AddClient(const std::string& name, uint64_t seed, bool bot) {
  BotClientConfig config;
  config.nickname = name;
  config.mode = options_.mode;
  config.map = options_.map;
  config.bot = bot;
  config.world.name = name;
  config.world.seed = seed;
  config.world.contentDir = options_.contentDir;
  // The user's own settings go to the player's world only; the bots run on the defaults.
  if (!bot) {
    config.world.settings = options_.settings;
    if (options_.menu) config.world.settings[std::string(menus::ScreenManager::SCREENS_SETTING)] = "1";
    if (options_.touch) config.world.settings[std::string(match::GameController::IS_MOBILE_SETTING)] = "1";
  }
  // Given to every client, so that all worlds agree on the length of a period, and written after
  // the user's settings, so it wins over the same key there.
  if (options_.period) config.world.settings["match.levelDuration"] = std::to_string(*options_.period);
  if (loopback_) {
    config.transport = &loopback_->AddClient();
  } else {
    config.world.settings["net.server"] = server_;
  }
  if (bot) {
    config.world.logLevel = engine::LogLevel::Warning;
  } else {
    // try_emplace leaves a backend named in the user's settings as it is.
    config.world.settings.try_emplace("audio.backend", screenshotRun() ? "silent" : "sdl");
  }
  auto client = std::make_unique<BotClient>(config);
  BotClient& added = *client;
  if (bot) {
    bots_.push_back(std::move(client));
  } else {
    player_ = std::move(client);
  }
  return added;
}

bool WindowedGame::Start(std::string& error) {
  if (std::string problem = MapModeProblem(options_.contentDir, options_.map, options_.mode);
      !problem.empty()) {
    error = problem;
    return false;
  }
  if (screenshotRun()) {
    loopback_ = std::make_unique<service::LoopbackNetwork>(options_.seed);
  } else if (options_.server.empty()) {
    relay_ = std::make_unique<service::EnetRelayHost>();
    // Port 0 lets the system pick a free port, so several games can run side by side; Port() then
    // tells which one it was.
    if (!relay_->Start(0, LOCAL_HOST)) {
      error = "the relay cannot start: " + relay_->Error();
      return false;
    }
    server_ = std::string(LOCAL_HOST) + ":" + std::to_string(relay_->Port());
  } else {
    server_ = options_.server;
  }

  render::WindowSettings settings;
  settings.fullScreen = options_.fullScreen;
  // Frames for a picture have no viewer, so they need not wait for the display.
  settings.vsync = !screenshotRun();
  window_ = render::Window::Open(settings, error);
  if (!window_) return false;

  BotClient& player = AddClient(options_.name, options_.seed, false);
  if (!player.failure().empty()) {
    error = player.failure();
    return false;
  }
  engine::World& world = player.world();
  engine::GameObject& person = world.CreateObject("Player");
  // Kept when a scene is loaded, so the cameras below are there for every match and not just the
  // first.
  world.DontDestroyOnLoad(person);
  person.AddComponent<controls::FPSCamera>();
  person.AddComponent<controls::TPSCamera>();
  person.AddComponent<controls::KillerCamera>();
  person.AddComponent<vehicles::CarCamera>();
  person.AddComponent<vehicles::HeliCamera>();
  person.AddComponent<vehicles::HorseCamera>();
  person.AddComponent<vehicles::CarOrPlayerSwitcher>();
  person.AddComponent<controls::CameraSwitcher>();
  engine::GameObject& miniMap = world.CreateObject("MiniMap");
  world.DontDestroyOnLoad(miniMap);
  auto& miniMapView = miniMap.AddComponent<engine::Camera>();
  miniMapView.viewportPosition = MINIMAP_POSITION;
  miniMapView.viewportSize = MINIMAP_SIZE;
  miniMap.AddComponent<controls::MiniMapCamera>();
  if (screenshotRun()) person.AddComponent<controls::BotTeamChooser>();
  if (screenshotRun()) person.AddComponent<ScreenshotRide>();
  tint_ = std::make_unique<TeamTint>(world);
  // Each bot gets a seed of its own: with seed 7 the player has 7, Bot1 has 8 and Bot2 has 9.
  for (int i = 0; i < options_.bots; ++i) {
    AddClient("Bot" + std::to_string(i + 1), options_.seed + static_cast<uint64_t>(i) + 1, true);
  }

  driver_ = render::FrameDriver::Create(*window_, world, error);
  if (!driver_) return false;
  driver_->scene().shadows = !data::Device::isWeakDevice(world);
  // With the menu on, the player starts the match from there instead.
  if (!options_.menu) player.QuickPlay();
  return true;
}

// Returns false once the window is asked to close. The network goes first, so that what has
// already reached it is handled before the clients step.
bool WindowedGame::Frame(double frameTime) {
  if (relay_) relay_->Service(0);
  if (loopback_) {
    // The loopback network runs on the sum of the frame times and never looks at the real clock.
    now_ += frameTime;
    loopback_->Advance(now_);
  }
  engine::World& world = player_->world();
  if (window_->PollEvents(world.Get<engine::Input>()).quit) return false;
  const engine::Vec2 screen = window_->size();
  if (screen.x > 0 && screen.y > 0) world.Get<engine::Ui>().SetScreenSize(screen);  // not while minimised
  player_->Step(frameTime);
  OpenAskedScreen();
  // Once our client is in a room, the bots that are in none quick-play its mode, which finds it.
  if (!InRoom(world)) {
    // Forgotten when the player leaves, so that the bots follow into the next room too.
    botsJoined_ = false;
  } else if (!botsJoined_) {
    botsJoined_ = true;
    for (auto& bot : bots_) {
      if (InRoom(bot->world())) continue;
      // Taken from the player's world because the mode played may not be the one in the options,
      // and set before the quick play that looks for it.
      bot->SetMode(net::MultiplayerController::gameType(world));
      bot->QuickPlay();
    }
  }
  if (const std::string mode = world.Setting(menus::DesktopSettings::FULL_SCREEN_SETTING); !mode.empty()) {
    // Compared first, so the window is switched only on a change and not on every frame.
    if ((mode == "1") != window_->fullScreen()) window_->SetFullScreen(mode == "1");
  }
  for (auto& bot : bots_) bot->Step(frameTime);
  // Null while the world has no input controller; the mouse is then set free and the minimap
  // switched off.
  const controls::GameInputController* input = controls();
  window_->SetMouseCaptured(input && input->mouseCaptured());
  // The minimap belongs to the match.
  if (engine::GameObject* miniMap = world.Find("MiniMap")) {
    if (auto* view = miniMap->GetComponent<engine::Camera>()) view->SetEnabled(input != nullptr);
  }
  // The frame drawn last time was rasterised while this one stepped.
  driver_->Present();
  driver_->Draw();
  return true;
}

void WindowedGame::OpenAskedScreen() {
  if (screenOpened_ || options_.screen.empty()) return;
  menus::ScreenManager* screens = menus::ScreenManager::instance(player_->world());
  // The screens open once the main menu has had its first frame.
  if (!screens || !screens->mainMenuScreen || !screens->mainMenuScreen->isActive) return;
  // Set before the name is looked up, so an unknown screen is tried once and not again each frame.
  screenOpened_ = true;
  if (menus::BaseScreen* screen = screens->ScreenNamed(options_.screen)) screens->ShowScreen(*screen);
}

// Returns true when the window was closed and false when the player's client failed, with the
// reason in error.
bool WindowedGame::Play(std::string& error) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  while (player_->failure().empty()) {
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    // After a long stall the game advances by the maximum only and falls behind the real clock,
    // instead of taking one huge step.
    if (!Frame(std::min(elapsed, render::FrameDriver::MAX_FRAME_TIME))) break;
  }
  // Read before leaving, so trouble while the connections close does not turn a finished game into
  // a failed one.
  error = player_->failure();
  LeaveAll();
  return error.empty();
}

// Leave only begins the goodbye; the clients finish it while they are stepped, so the loop goes on
// until all have left or LEAVE_TIMEOUT has passed.
void WindowedGame::LeaveAll() {
  window_->SetMouseCaptured(false);
  player_->Leave();
  for (auto& bot : bots_) bot->Leave();
  const auto allLeft = [&] {
    return player_->HasLeft() &&
           std::all_of(bots_.begin(), bots_.end(), [](const auto& bot) { return bot->HasLeft(); });
  };
  using Clock = std::chrono::steady_clock;
  constexpr double FRAME = 1.0 / 60;
  const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(LEAVE_TIMEOUT));
  while (!allLeft() && Clock::now() < deadline) {
    // Our own relay still has to be served, as it is the other end of the connections being
    // closed.
    if (relay_) relay_->Service(0);
    player_->Step(FRAME);
    for (auto& bot : bots_) bot->Step(FRAME);
    std::this_thread::sleep_for(std::chrono::duration<double>(FRAME));
  }
}

bool WindowedGame::TakeScreenshot(std::string& error) {
  for (int frame = 1; frame <= options_.frames; ++frame) {
    // The fixed step makes the simulated time of the picture depend on the number of frames and
    // not on the machine's speed.
    if (!Frame(SCREENSHOT_FRAME)) {
      error = "the window was closed after " + std::to_string(frame - 1) + " frames";
      return false;
    }
  }
  // The last Frame ended with Draw, so its picture is still waiting to be presented; it has to be
  // read before Present hands it over.
  const render::Screenshot shot = render::Screenshot::Capture(window_->width(), window_->height());
  driver_->Present();
  if (!shot.WritePng(options_.screenshot, error)) return false;
  if (options_.uiDump.empty()) return true;
  const engine::Vec2 screen(static_cast<float>(window_->width()), static_cast<float>(window_->height()));
  return WriteTextFile(options_.uiDump, UiDumpJson(player_->world(), screen), error);
}

int RunWindowedGame(std::span<const std::string> args) {
  // Mesa's software renderer allocates every frame: keep the freed memory instead of faulting it in
  // again.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // A shift by 20 turns mebibytes into bytes: 64 << 20 is 67108864. The heap then grows by that
  // much more than is needed, so it has to grow less often.
  mallopt(M_TOP_PAD, 64 << 20);

  std::string error;
  const std::optional<WindowedOptions> options = ParseWindowedOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "rooster: %s (see rooster --help)\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(WindowedUsage().c_str(), stdout);
    return 0;
  }
  if (!options->screenshot.empty() && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    // The final 0 keeps a driver the user has already chosen. It has to be set before Start opens
    // the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }

  WindowedGame game(*options);
  if (!game.Start(error)) {
    std::fprintf(stderr, "rooster: %s\n", error.c_str());
    return 1;
  }
  // Only one of the two runs: Play without a screenshot name, TakeScreenshot with one.
  if (options->screenshot.empty() ? !game.Play(error) : !game.TakeScreenshot(error)) {
    std::fprintf(stderr, "rooster: %s\n", error.c_str());
    return 1;
  }
  if (!options->screenshot.empty()) {
    std::printf("rooster: %d frames, the last one written to %s%s%s\n", options->frames,
                options->screenshot.c_str(), options->uiDump.empty() ? "" : ", its widgets to ",
                options->uiDump.c_str());
  }
  return 0;
}

}  // namespace app
