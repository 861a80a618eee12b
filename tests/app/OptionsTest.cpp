/*
 * Checks the command-line parsers of the client and of the simulation, the network options that
 * both take, and the test of a map against a mode. A parser gives back the options, or nothing and
 * the reason in the caller's error string. The refusals are tables of command lines, each with a
 * fragment that its message must contain, so the wording around the fragment may change freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClientOptions.h"
#include "app/GameWorld.h"
#include "app/SimOptions.h"

namespace {

using core::GameMode;
using data::MapID;

// A command line that must be refused, with a fragment to look for anywhere in the error. The
// fragment leaves room for the rest of the message, such as the full list of modes after "PvP,".
struct BadCase {
  std::vector<std::string> args;
  // A part of the message.
  std::string says;
};

TEST(ClientOptions, ReadsAHeadlessBotClient) {
  std::string error;
  // The map is joined to its option by an equals sign while the other values are words of their
  // own, so both forms are read from one command line. --headless and --bot take no value and must
  // not swallow the word after them.
  const std::vector<std::string> args = {
      "--headless", "--server", "127.0.0.1:5055", "--mode", "TeamFight", "--map=Lava", "--name",
      "Ann",        "--bot",    "--seconds",      "2.5",    "--report",  "out.json",   "--seed",
      "7"};
  const auto options = app::ParseClientOptions(args, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_TRUE(options->bot);
  EXPECT_EQ(options->server, "127.0.0.1:5055");
  EXPECT_EQ(options->mode, GameMode::TeamFight);
  EXPECT_EQ(options->map, MapID::Lava);
  EXPECT_EQ(options->name, "Ann");
  EXPECT_DOUBLE_EQ(options->seconds, 2.5);
  EXPECT_EQ(options->report, "out.json");
  EXPECT_EQ(options->seed, 7u);
}

TEST(ClientOptions, DefaultsAndHelp) {
  std::string error;
  const std::vector<std::string> minimal = {"--headless", "--server", "relay.local:1"};
  const auto options = app::ParseClientOptions(minimal, error);
  ASSERT_TRUE(options) << error;
  EXPECT_FALSE(options->bot);
  EXPECT_EQ(options->mode, GameMode::PvP);
  EXPECT_EQ(options->map, MapID::Dust2);
  // A missing seed stays empty instead of becoming 0, so the caller can tell it from a seed that
  // was chosen.
  EXPECT_EQ(options->seed, std::nullopt);
  const std::vector<std::string> help = {"--help"};
  const auto helped = app::ParseClientOptions(help, error);
  ASSERT_TRUE(helped);
  // Help is granted on its own, although a run is refused without --headless or without --server.
  EXPECT_TRUE(helped->help);
  for (const char* option :
       {"--headless", "--server", "--mode", "--map", "--name", "--bot", "--seconds", "--report"}) {
    EXPECT_NE(app::ClientUsage().find(option), std::string::npos) << option;
  }
}

TEST(ClientOptions, RefusesBadValuesWithAClearMessage) {
  const std::string server = "127.0.0.1:5055";
  // Names are matched with their case, so "pvp" fails where "PvP" is a mode. A number must fill
  // its whole word: "5s" fails although it starts with a 5. "nan" needs its own row because it
  // compares false with everything, so a plain test for 0 or less would let it through. A port of
  // 0 or 70000 is outside 1 to 65535, and 33 letters are one more than a nickname may have. After
  // --name the word "--bot" counts as a missing value, while "-1" after --seed is read and refused
  // as a number.
  const BadCase cases[] = {
      {{"--headless", "--server", server, "--mode", "Deathmatch"},
       "--mode: \"Deathmatch\" is not a mode: PvP,"},
      {{"--headless", "--server", server, "--mode", "pvp"}, "\"pvp\" is not a mode"},
      {{"--headless", "--server", server, "--map", "Dust3"}, "--map: \"Dust3\" is not a map: Dust2,"},
      {{"--headless", "--server", server, "--seconds", "ten"},
       "--seconds: \"ten\" is not a number of seconds"},
      {{"--headless", "--server", server, "--seconds", "0"}, "\"0\" is not a number of seconds above 0"},
      {{"--headless", "--server", server, "--seconds", "5s"}, "\"5s\" is not"},
      {{"--headless", "--server", server, "--seconds", "nan"}, "\"nan\" is not"},
      {{"--headless", "--server", server, "--seed", "-1"}, "--seed: \"-1\" is not a whole number"},
      {{"--headless", "--server", server, "--name", std::string(33, 'x')}, "is not a nickname of 1 to 32"},
      {{"--headless", "--server", "127.0.0.1"}, "--server: \"127.0.0.1\" is not HOST:PORT"},
      {{"--headless", "--server", "127.0.0.1:0"}, "is not HOST:PORT"},
      {{"--headless", "--server", "127.0.0.1:70000"}, "is not HOST:PORT"},
      {{"--headless", "--server", ":5055"}, "is not HOST:PORT"},
      {{"--headless", "--server"}, "--server needs a value"},
      {{"--headless", "--server", server, "--name", "--bot"}, "--name needs a value"},
      {{"--headless", "--server", server, "--bot=yes"}, "--bot takes no value"},
      {{"--headless", "--server", server, "--colour", "red"}, "unknown option \"--colour\""},
      {{"--headless", "--server", server, "extra"}, "unknown option \"extra\""},
      {{"--headless"}, "--headless needs --server HOST:PORT"},
      {{"--server", server, "--bot"}, "run with --headless"},
  };
  for (const BadCase& c : cases) {
    // A new string for each row, so a message left by an earlier row cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(app::ParseClientOptions(c.args, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << "message: " << error << "\nexpected: " << c.says;
  }
}

TEST(SimOptions, ReadsASimulatedMatch) {
  std::string error;
  const std::vector<std::string> args = {"--mode", "PvP",       "--map",    "BrindlePvP1", "--players",
                                         "8",      "--seconds", "500",      "--period",    "220",
                                         "--seed", "42",        "--report", "m.json"};
  const auto options = app::ParseSimOptions(args, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->mode, GameMode::PvP);
  EXPECT_EQ(options->map, MapID::BrindlePvP1);
  EXPECT_EQ(options->players, 8);
  EXPECT_DOUBLE_EQ(options->seconds, 500);
  EXPECT_DOUBLE_EQ(options->period, 220);
  EXPECT_EQ(options->seed, 42u);
  EXPECT_EQ(options->report, "m.json");

  // Without --map the room's map is left to quick play's choice for the mode; a battle royale of 10,
  // the most the game creation screen makes, is taken.
  const std::vector<std::string> bare = {"--mode", "BattleRoyaleTeams", "--players", "10"};
  // This command line also leaves out --seconds, --period and --seed, so none of them is required.
  const auto defaults = app::ParseSimOptions(bare, error);
  ASSERT_TRUE(defaults) << error;
  EXPECT_EQ(defaults->map, std::nullopt);
}

TEST(SimOptions, RefusesBadValuesWithAClearMessage) {
  // The player counts 0 and 33 lie just outside the range of 1 to 32. The battle-royale rows use
  // 11 and 12, which are inside that range, so only the smaller limit of those rooms can refuse
  // them. "1e9" is a readable number and fails on the upper bound of 86400. --bot belongs to the
  // client's options and is unknown here.
  const BadCase cases[] = {
      {{"--players", "0"}, "--players: \"0\" is not a whole number from 1 to 32"},
      {{"--players", "33"}, "from 1 to 32"},
      {{"--players", "2.5"}, "\"2.5\" is not a whole number"},
      {{"--period", "-220"}, "--period: \"-220\" is not a number of seconds above 0"},
      {{"--seconds", ""}, "--seconds: \"\" is not"},
      {{"--seconds", "1e9"}, "at most 86400"},
      {{"--mode", "Zombies"}, "is not a mode"},
      {{"--map", "dust2"}, "is not a map"},
      {{"--mode", "BattleRoyalePvP", "--players", "11"}, "a BattleRoyalePvP room holds at most 10 players"},
      {{"--mode", "BattleRoyaleTeams", "--players", "12"}, "at most 10 players"},
      {{"--seed"}, "--seed needs a value"},
      {{"--players", "8", "--bot"}, "unknown option \"--bot\""},
  };
  for (const BadCase& c : cases) {
    std::string error;
    EXPECT_FALSE(app::ParseSimOptions(c.args, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << "message: " << error << "\nexpected: " << c.says;
  }
}

// Both programs that play bots read the same network options, in milliseconds and percent.
TEST(LinkOptions, ReadBothProgramsNetworkAndRefuseBadValues) {
  std::string error;
  // The duplicate share uses the equals form, and the reorder share is 0, the lowest value
  // allowed, which must be taken and not treated as missing.
  const std::vector<std::string> link = {"--latency", "150",           "--jitter",  "30", "--loss",
                                         "20",        "--duplicate=5", "--reorder", "0"};
  const auto sim = app::ParseSimOptions(link, error);
  ASSERT_TRUE(sim) << error;
  // Milliseconds are turned into seconds and percentages into fractions: 150 / 1000 = 0.15 and 20
  // / 100 = 0.2. Code that uses the link must not divide again.
  EXPECT_DOUBLE_EQ(sim->link.latency, 0.15);
  EXPECT_DOUBLE_EQ(sim->link.jitter, 0.03);
  EXPECT_DOUBLE_EQ(sim->link.loss, 0.2);
  EXPECT_DOUBLE_EQ(sim->link.duplicate, 0.05);
  EXPECT_DOUBLE_EQ(sim->link.reorder, 0);
  // The client needs its own required options first; the same network words are then appended
  // unchanged, so both parsers are held to one spelling and one conversion.
  std::vector<std::string> client = {"--headless", "--server", "127.0.0.1:5055"};
  client.insert(client.end(), link.begin(), link.end());
  const auto headless = app::ParseClientOptions(client, error);
  ASSERT_TRUE(headless) << error;
  EXPECT_DOUBLE_EQ(headless->link.latency, 0.15);
  EXPECT_DOUBLE_EQ(headless->link.loss, 0.2);

  // Each bound is tested from outside: -1 is below 0, 20000 is above 10000 milliseconds and 101 is
  // above 100 percent.
  const BadCase cases[] = {
      {{"--latency", "-1"}, "--latency: \"-1\" is not a number of milliseconds from 0 to 10000"},
      {{"--jitter", "20000"}, "from 0 to 10000"},
      {{"--loss", "101"}, "--loss: \"101\" is not a percentage from 0 to 100"},
      {{"--duplicate", "nan"}, "is not a percentage"},
      {{"--reorder"}, "--reorder needs a value"},
  };
  for (const BadCase& c : cases) {
    EXPECT_FALSE(app::ParseSimOptions(c.args, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << "message: " << error << "\nexpected: " << c.says;
  }
}

// A problem is reported as text, and an empty text means that the map offers the mode. The refusal
// also names what the map does offer, so the expected fragments hold both halves: the Dungeons map
// is turned down for PvP and ZombieSurvival is given instead.
TEST(MapModeProblem, OnlyTheCatalogueModesOfAMapArePlayedOnIt) {
  struct Case {
    MapID map;
    GameMode mode;
    std::string problem;  // a part of it; empty when the map offers the mode
  };
  const Case cases[] = {
      {MapID::Dust2, GameMode::PvP, ""},
      {MapID::SmallTown, GameMode::BattleRoyaleTeams, ""},
      {MapID::Dungeons, GameMode::ZombieSurvival, ""},
      {MapID::Empty, GameMode::Sandbox, ""},
      {MapID::Dungeons, GameMode::PvP, "Dungeons is not a PvP map; it offers ZombieSurvival"},
      {MapID::Empty, GameMode::TeamFight, "Empty is not a TeamFight map; it offers Sandbox"},
  };
  for (const Case& c : cases) {
    const std::string problem = app::MapModeProblem("", c.map, c.mode);
    // An empty expectation has to be compared whole: find with an empty string succeeds at
    // position 0 in any text, so the search below would pass even when a problem was reported.
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
  // Dust2 with PvP is a good pair in the table above, so the problem here can only come from the
  // folder. A catalogue that cannot be read counts as a problem and not as consent.
  EXPECT_NE(app::MapModeProblem("/nonexistent", MapID::Dust2, GameMode::PvP).find("catalogue is refused"),
            std::string::npos);
}

}  // namespace
