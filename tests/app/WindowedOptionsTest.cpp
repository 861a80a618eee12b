/*
 * Checks how the windowed game reads its command line, what its help mentions, and when a command
 * line asks for a window at all. Parsing depends on the arguments, while the choice of a window
 * also looks at environment variables, which belong to the whole process. The test that changes
 * them therefore holds a KeptEnvironment, which records the values first and restores them when it
 * goes out of scope. The last test separates command lines that open the menu from those that go
 * straight to a match.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowedOptions.h"

namespace {

// Puts the environment variables back as they were.
class KeptEnvironment {
 public:
  // Each value is copied into a string at once, because the pointer from getenv may stop being
  // valid when the variable is changed later. A null result is stored as nullopt, which keeps an
  // unset variable apart from one set to an empty text. The name is moved only after the lookup
  // has used it.
  explicit KeptEnvironment(std::vector<std::string> names) {
    for (std::string& name : names) {
      const char* value = std::getenv(name.c_str());
      kept_.push_back({std::move(name), value ? std::optional<std::string>(value) : std::nullopt});
    }
  }
  // Runs however the scope is left, including an early return from a failed ASSERT. A variable
  // that was unset is removed again, since setting it to an empty text would not be the same.
  ~KeptEnvironment() {
    for (const auto& [name, value] : kept_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  // The name of each variable with its former value, or nullopt when it was unset.
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST(WindowedOptions, ReadsAPlayAndAScreenshot) {
  std::string error;
  const std::vector<std::string> play = {"--server",  "relay.local:5055", "--bots=3",
                                         "--mode",    "TeamFight",        "--name",
                                         "Ann",       "--fullscreen",     "--touch",
                                         "--setting", "keys.jump=J",      "--setting=audio.backend=silent"};
  const auto options = app::ParseWindowedOptions(play, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->server, "relay.local:5055");
  EXPECT_EQ(options->bots, 3);
  EXPECT_EQ(options->mode, core::GameMode::TeamFight);
  EXPECT_EQ(options->name, "Ann");
  EXPECT_TRUE(options->fullScreen);
  EXPECT_TRUE(options->touch);
  EXPECT_TRUE(options->screenshot.empty());
  // In "--setting=audio.backend=silent" the first equals sign ends the option and the second parts
  // the name from the value. The option may be repeated, and each use adds an entry.
  EXPECT_EQ(options->settings,
            (std::map<std::string, std::string>{{"audio.backend", "silent"}, {"keys.jump", "J"}}));

  const std::vector<std::string> shot = {"--screenshot", "out.png",  "--frames", "90",        "--map",
                                         "Lava",         "--period", "30.5",     "--ui-dump", "ui.json"};
  const auto screenshot = app::ParseWindowedOptions(shot, error);
  ASSERT_TRUE(screenshot) << error;
  EXPECT_EQ(screenshot->screenshot, "out.png");
  EXPECT_EQ(screenshot->frames, 90);
  EXPECT_EQ(screenshot->map, data::MapID::Lava);
  // No --bots was given here, so this is the default number.
  EXPECT_EQ(screenshot->bots, 5);
  EXPECT_FALSE(screenshot->touch);
  EXPECT_TRUE(screenshot->server.empty());
  EXPECT_EQ(screenshot->period, 30.5);
  EXPECT_EQ(screenshot->uiDump, "ui.json");
  // This looks back at the first command line, which had no --period: the option stays unset there
  // and no number stands in for it.
  EXPECT_FALSE(options->period);
}

TEST(WindowedOptions, RefusesBadValuesWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Several rows sit one step past a limit: 32 bots against 31, and 86401 seconds against 86400.
  // "=J" has its equals sign but no name before it. Others are well formed and fail on their
  // company: a screenshot cannot go with a server, and a UI dump needs a screenshot.
  for (const Case& c : std::vector<Case>{
           {{"--bots", "32"}, "--bots: \"32\" is not a whole number from 0 to 31"},
           {{"--frames", "0"}, "--frames: \"0\" is not a whole number from 1"},
           {{"--screenshot"}, "--screenshot needs a value"},
           {{"--screenshot", "a.png", "--server", "relay.local:5055"}, "leave out --server"},
           {{"--headless"}, "unknown option \"--headless\""},
           {{"--setting", "keys.jump"}, "--setting: \"keys.jump\" is not NAME=VALUE"},
           {{"--setting", "=J"}, "is not NAME=VALUE"},
           {{"--screenshot", "a.png", "--period", "0"}, "--period: \"0\" is not a number of seconds above 0"},
           {{"--screenshot", "a.png", "--period", "86401"},
            "is not a number of seconds above 0 and at most 86400"},
           {{"--ui-dump", "ui.json"}, "--ui-dump goes with --screenshot"},
           {{"--screenshot", "a.png", "--ui-dump"}, "--ui-dump needs a value"},
       }) {
    std::string error;
    EXPECT_FALSE(app::ParseWindowedOptions(c.args, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(WindowedOptions, HelpListsTheOptionsAndTheControls) {
  const std::string help = app::WindowedUsage();
  // Only the presence of each text is checked, not that a key's name stands beside its setting.
  for (const char* said :
       {"--fullscreen", "--period S", "--ui-dump FILE.json", "keys.jump", "Space", "keys.pause", "Escape",
        "keys.chat", "keys.fire", "Mouse0", "rooster --headless --help"}) {
    EXPECT_NE(help.find(said), std::string::npos) << said;
  }
}

TEST(WindowedOptions, AWindowOpensOnADisplayOrForAScreenshotButNeverHeadless) {
  struct Case {
    const char* display;  // DISPLAY, null when unset
    std::vector<std::string> args;
    bool window;
  };
  // Must come before the first change below, or it would record the test's own values and put
  // those back.
  const KeptEnvironment kept({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  // With these two variables out of the way, DISPLAY and the arguments alone decide the rows
  // below.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  // Without a display a screenshot still asks for a window, in either form of the option, and so
  // does --help. --headless overrules all of these, whether or not there is a display.
  for (const Case& c : std::vector<Case>{
           {":0", {}, true},
           {":0", {"--bots", "2"}, true},
           {":0", {"--headless", "--server", "relay.local:5055"}, false},
           {nullptr, {}, false},
           {nullptr, {"--screenshot", "a.png"}, true},
           {nullptr, {"--screenshot=a.png"}, true},
           {nullptr, {"--screenshot", "a.png", "--headless"}, false},
           {nullptr, {"--help"}, true},
           {nullptr, {"--headless", "--help"}, false},
       }) {
    if (c.display) {
      // The last argument asks for overwriting; without it a DISPLAY that is already set would
      // keep its old value.
      setenv("DISPLAY", c.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    EXPECT_EQ(app::WantsWindow(c.args), c.window)
        << (c.display ? c.display : "no display") << ", " << c.args.size() << " arguments";
  }
  // The offscreen driver is enough by itself, with neither a display nor an argument.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  unsetenv("DISPLAY");
  EXPECT_TRUE(app::WantsWindow({}));
}

}  // namespace

namespace {

TEST(WindowedOptions, TheWindowOpensOnTheMenuUnlessAMatchIsAskedFor) {
  struct Case {
    std::vector<std::string> args;
    bool menu;
    std::string screen;
  };
  // Bots and a name leave the menu in place, while a mode, a map or a screenshot each lead to a
  // match. A named screen brings the menu back even with a screenshot, as the row with "Shop" and
  // "a.png" shows.
  for (const Case& c : std::vector<Case>{
           {{}, true, ""},
           {{"--bots", "3", "--name", "Ann"}, true, ""},
           {{"--mode", "TeamFight"}, false, ""},
           {{"--map=Lava"}, false, ""},
           {{"--screenshot", "a.png"}, false, ""},
           {{"--screenshot", "a.png", "--screen", "Shop", "--ui-dump", "a.json"}, true, "Shop"},
           {{"--screen", "Settings"}, true, "Settings"},
           {{"--screen", "Store"}, true, "Store"},
       }) {
    std::string error;
    const auto options = app::ParseWindowedOptions(c.args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->menu, c.menu) << c.args.size() << " arguments";
    EXPECT_EQ(options->screen, c.screen);
  }
  // A screen asks for the menu and a mode asks for a match, so the two together are refused and
  // neither silently wins.
  for (const auto& [args, says] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--screen", "Garage"}, "MainMenu, Settings, Shop, Rooms or CreateGame"},
           {{"--screen", "Shop", "--mode", "PvP"}, "--screen opens the menu"},
       }) {
    std::string error;
    EXPECT_FALSE(app::ParseWindowedOptions(args, error)) << says;
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
  EXPECT_NE(app::WindowedUsage().find("--screen NAME"), std::string::npos);
}

}  // namespace
