/*
 * Turns the command line of rooster-sim into a SimOptions. Table describes the options once, for
 * the parser and the help text alike, so an option added there appears in both lists of options.
 * The parser writes straight into the SimOptions that the table was built on, and the check that
 * spans two options comes after it.
 */
#include "app/SimOptions.h"

#include "app/CommandLine.h"
#include "app/GameModeNames.h"
#include "menus/GameTypeSelectScreen.h"

namespace app {

namespace {

// The readers keep references to o, so it has to outlive the returned table.
CommandLine Table(SimOptions& o) {
  const std::string seconds = "a number of seconds above 0 and at most 86400";
  CommandLine table;
  AddModeOption(table, o.mode, "match mode");
  AddMapOption(table, o.map, "map of the room");
  table.Option("--players", "N", "bot clients (default 8)",
               "a whole number from 1 to " + std::to_string(SimOptions::MAX_PLAYERS),
               [&o](const std::string& t) { return ReadCount(t, 1, SimOptions::MAX_PLAYERS, o.players); });
  table.Option("--seconds", "S", "seconds of play on the room's match clock (default 240)", seconds,
               [&o](const std::string& t) { return ReadSeconds(t, SimOptions::MAX_SECONDS, o.seconds); });
  table.Option("--period", "P", "seconds of one match period (default 220)", seconds,
               [&o](const std::string& t) { return ReadSeconds(t, SimOptions::MAX_SECONDS, o.period); });
  AddSeedOption(table, o.seed, "seed of the network and of every bot (default 1)");
  AddLinkOptions(table, o.link);
  table.Option("--report", "FILE", "write the JSON report there", "a file name", [&o](const std::string& t) {
    // An empty name is turned down by the return value, like a number out of range.
    o.report = t;
    return !t.empty();
  });
  AddContentOption(table, o.contentDir);
  table.Flag("--no-vehicles", o.noVehicles, "the maps start without their vehicles");
  table.Flag("--help", o.help, "this text");
  return table;
}

}  // namespace

bool SharesCreatedRoom(core::GameMode mode) {
  return mode == core::GameMode::BattleRoyalePvP || mode == core::GameMode::BattleRoyaleTeams;
}

std::string SimUsage() {
  // Only gives the table something to bind to; nothing is parsed into it.
  SimOptions options;
  return Table(options).Usage(
      "rooster-sim [--mode MODE] [--map MAP] [--players N] [--seconds S] [--period P] [--seed K] "
      "[--latency MS] [--jitter MS] [--loss PCT] [--duplicate PCT] [--reorder PCT] [--report FILE]");
}

std::optional<SimOptions> ParseSimOptions(std::span<const std::string> args, std::string& error) {
  SimOptions options;
  if (!Table(options).Parse(args, error)) return std::nullopt;
  // The battle royales' room is made as the game creation screen makes one, of the players' size.
  const int roomLimit = menus::GameTypeSelectScreen::MaxPlayersFor(options.mode);
  // Checked after the whole parse, because --mode may follow --players. Were the limit 10, then 10
  // players would pass and 11 fail; in the other modes only MAX_PLAYERS bounds the number.
  if (SharesCreatedRoom(options.mode) && options.players > roomLimit) {
    error = "--players: a " + std::string(GameModeName(options.mode)) + " room holds at most " +
            std::to_string(roomLimit) + " players";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
