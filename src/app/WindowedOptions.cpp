/*
 * Turns the windowed game's command line into a WindowedOptions and builds its help text. One
 * table of options, bound by reference to a struct, serves both jobs: ParseWindowedOptions lets it
 * fill the struct and then checks the combinations no single option can judge, while WindowedUsage
 * only asks it for its text. WantsWindow does no parsing; it looks at the raw arguments and the
 * environment, so it can answer before the arguments are known to be valid.
 */
#include "app/WindowedOptions.h"

#include <algorithm>
#include <cstdlib>

#include "app/CommandLine.h"
#include "controls/GameInputController.h"
#include "hud/ChatKeyboard.h"

namespace app {

namespace {

// The table's readers keep references into `o`, so `o` must outlive the table; both callers use
// the table as a temporary beside a local struct. A reader returns false to refuse its value.
CommandLine Table(WindowedOptions& o) {
  CommandLine table;
  table.Option("--server", "HOST:PORT", "play on this rooster-relay (default: a relay in this process)",
               "HOST:PORT with a port from 1 to 65535",
               [&o](const std::string& t) { return ReadServer(t, o.server); });
  table.Option("--bots", "N", "bots that join the room (default 5)",
               "a whole number from 0 to " + std::to_string(WindowedOptions::MAX_BOTS),
               [&o](const std::string& t) { return ReadCount(t, 0, WindowedOptions::MAX_BOTS, o.bots); });
  AddModeOption(table, o.mode, "match mode");
  AddMapOption(table, o.map, "map of a new room");
  table.Option("--name", "NAME", "the player's nickname (default Player)", "a nickname of 1 to 32 characters",
               [&o](const std::string& t) {
                 if (t.empty() || t.size() > 32) return false;
                 o.name = t;
                 return true;
               });
  table.Flag("--fullscreen", o.fullScreen, "the window fills the desktop");
  table.Flag("--touch", o.touch, "the on-screen touch controls (the mouse works them)");
  table.Option("--screenshot", "FILE.png", "render off screen and write the last frame there", "a file name",
               [&o](const std::string& t) {
                 // The value is stored before it is checked. That does no harm, since
                 // ParseWindowedOptions gives back nothing when parsing fails, so a refused value
                 // is not seen by its caller.
                 o.screenshot = t;
                 return !t.empty();
               });
  table.Option("--screen", "NAME",
               "open on this menu screen: MainMenu, Settings, Shop, Rooms, CreateGame, Store, FreeMoney",
               "Store, FreeMoney, MainMenu, Settings, Shop, Rooms or CreateGame", [&o](const std::string& t) {
                 o.screen = t;
                 return t == "MainMenu" || t == "Settings" || t == "Shop" || t == "Rooms" ||
                        t == "CreateGame" || t == "Store" || t == "FreeMoney";
               });
  table.Option("--frames", "N", "frames rendered for --screenshot (default 600, 60 a second of play)",
               "a whole number from 1 to " + std::to_string(WindowedOptions::MAX_FRAMES),
               [&o](const std::string& t) { return ReadCount(t, 1, WindowedOptions::MAX_FRAMES, o.frames); });
  table.Option("--ui-dump", "FILE.json", "with --screenshot: write the widgets shown in the last frame there",
               "a file name", [&o](const std::string& t) {
                 o.uiDump = t;
                 return !t.empty();
               });
  table.Option("--period", "S", "seconds of one match period (default 220)",
               "a number of seconds above 0 and at most 86400", [&o](const std::string& t) {
                 // Read into a local first, so that `period` stays unset, meaning the game's own
                 // length, unless a valid number was given.
                 double seconds = 0;
                 if (!ReadSeconds(t, WindowedOptions::MAX_PERIOD, seconds)) return false;
                 o.period = seconds;
                 return true;
               });
  AddContentOption(table, o.contentDir);
  table.Option("--setting", "NAME=VALUE",
               "a setting of the game, as keys.jump=J or device.tier=weak (again for more)", "NAME=VALUE",
               [&o](const std::string& t) {
                 // Splits at the first '=', so the value may hold more of them. "keys.jump=J"
                 // splits at index 9 into "keys.jump" and "J"; "keys.jump=" stores an empty value;
                 // "=J" and "J" are refused. A name given again replaces its earlier value.
                 const size_t equals = t.find('=');
                 if (equals == 0 || equals == std::string::npos) return false;
                 o.settings[t.substr(0, equals)] = t.substr(equals + 1);
                 return true;
               });
  AddSeedOption(table, o.seed, "seed of the game's and the bots' random choices (default 1)");
  table.Flag("--help", o.help, "this text");
  return table;
}

// The keys of the desktop controls with their defaults; each is changed with --setting NAME=KEY.
std::string ControlsHelp() {
  // A default-constructed Keys supplies the names printed below, so the help follows the
  // controller's defaults and does not show keys changed with --setting.
  const controls::GameInputController::Keys keys;
  const auto line = [](const std::string& what, const std::string& key, const std::string& setting) {
    std::string left = "  " + what;
    // Pads the label to 24 columns to line up the keys: "  jump" gets 18 spaces. A longer label is
    // kept whole, and the space added below still parts it from its key.
    if (left.size() < 24) left.resize(24, ' ');
    return left + " " + key + (setting.empty() ? "" : "  (" + setting + ")") + "\n";
  };
  return "controls in the window (keys are changed with --setting keys.NAME=KEY):\n" +
         line("move",
              keys.forward + " " + keys.left + " " + keys.back + " " + keys.right + " or the arrow keys",
              "keys.forward, keys.left, keys.back, keys.right") +
         line("look", "the mouse, while it is captured", "") +
         line("jump", keys.jump + ", held for the jetpack", "keys.jump") +
         line("fire", keys.fire + " (the left mouse button)", "keys.fire") +
         line("reload", keys.reload, "keys.reload") + line("grenade", keys.grenade, "keys.grenade") +
         line("smoke grenade", keys.smokeGrenade, "keys.smokeGrenade") +
         line("molotov", keys.molotovGrenade, "keys.molotovGrenade") +
         line("weapon", "1 to 9, or the mouse wheel", "") +
         line("vehicle", keys.vehicle + " boards the vehicle at hand or gets off", "keys.vehicle") +
         line("drive, ride", "W A S D in a car, on a motorbike or a horse", "") +
         line("helicopter", "W A S D, Space climbs, Left Ctrl sinks", "keys.heliUp, keys.heliDown") +
         line("plane", "W S throttle, A D turn, the mouse pitches", "") +
         line("chat",
              std::string(hud::ChatKeyboard::DEFAULT_KEY) + " opens the message field, Return sends it",
              hud::ChatKeyboard::KEY_SETTING) +
         line("zoom", keys.zoom + " (the right mouse button), with a sniper weapon", "keys.zoom") +
         line("view", keys.camera + " first or third person, " + keys.cameraDistance + " its distance",
              "keys.camera, keys.cameraDistance") +
         line("players", keys.playersList, "keys.playersList") +
         line("pause", keys.pause + ", or a click on the view to resume", "keys.pause");
}

// A variable that is set but empty counts as not set, so DISPLAY="" does not ask for a window.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Accepts both spellings of an option, "--map" with its value in the next argument and
// "--map=VALUE". The '=' is part of the prefix, so a longer name such as "--mapping" does not
// match "--map".
bool Has(std::span<const std::string> args, std::string_view name) {
  return std::any_of(args.begin(), args.end(), [&](const std::string& arg) {
    return arg == name || arg.starts_with(std::string(name) + "=");
  });
}

}  // namespace

std::string WindowedUsage() {
  // A throwaway struct, there only because the table needs something to bind to; nothing is parsed
  // into it.
  WindowedOptions options;
  return Table(options).Usage(
             "rooster [--server HOST:PORT] [--bots N] [--mode MODE] [--map MAP] [--name NAME] "
             "[--fullscreen] [--touch]\n"
             "       (the menu first; --mode or --map start a match at once)\n"
             "       rooster --screenshot FILE.png --frames N [--period S] [--ui-dump FILE.json] [--map MAP] "
             "[--mode MODE] [--bots N]\n"
             "       rooster --screenshot FILE.png --screen NAME [--frames N] [--ui-dump FILE.json]") +
         ControlsHelp() + "The headless client: rooster --headless --help\n";
}

std::optional<WindowedOptions> ParseWindowedOptions(std::span<const std::string> args, std::string& error) {
  WindowedOptions options;
  if (!Table(options).Parse(args, error)) return std::nullopt;
  // The dump describes the widgets of the screenshot's last frame, so without a screenshot there
  // is no frame to describe.
  if (!options.uiDump.empty() && options.screenshot.empty()) {
    error = "--ui-dump goes with --screenshot";
    return std::nullopt;
  }
  if (!options.screenshot.empty() && !options.server.empty()) {
    error = "--screenshot plays on a relay of its own: leave out --server";
    return std::nullopt;
  }
  // `mode` and `map` have defaults, so the parsed struct cannot tell a match that was asked for
  // from one that was not. The raw arguments can: naming the default mode explicitly still starts
  // a match at once.
  const bool matchAsked = Has(args, "--mode") || Has(args, "--map");
  if (!options.screen.empty() && matchAsked) {
    error = "--screen opens the menu: leave out --mode and --map";
    return std::nullopt;
  }
  // With no arguments the menu opens; with --map it does not; --screenshot alone goes straight to
  // a match; --screenshot with --screen Shop opens the menu. The check above has already refused
  // --screen together with a match.
  options.menu = !matchAsked && (options.screenshot.empty() || !options.screen.empty());
  return options;
}

bool WantsWindow(std::span<const std::string> args) {
  const auto has = [&](std::string_view name) { return Has(args, name); };
  // Tested first, so --headless wins over a display, --screenshot and even --help.
  if (has("--headless")) return false;
  return has("--screenshot") || has("--help") || Set("DISPLAY") || Set("WAYLAND_DISPLAY") ||
         Set("SDL_VIDEODRIVER");
}

}  // namespace app
