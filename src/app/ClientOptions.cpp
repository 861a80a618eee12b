/*
 * Turns rooster's command line into ClientOptions. Table ties each option to a field, and both the
 * usage text and the parser are built from it, so the two cannot list different options. Rules
 * that span several options are checked after parsing.
 */
#include "app/ClientOptions.h"

#include "app/CommandLine.h"

namespace app {

namespace {

// The table keeps references to the options it is given, so it must not outlive them.
CommandLine Table(ClientOptions& o) {
  CommandLine table;
  table.Flag("--headless", o.headless, "run without a window, in real time");
  table.Option("--server", "HOST:PORT", "the rooster-relay to play on",
               "HOST:PORT with a port from 1 to 65535",
               [&o](const std::string& t) { return ReadServer(t, o.server); });
  AddModeOption(table, o.mode, "match mode to quick-play");
  AddMapOption(table, o.map, "map of a room this client creates");
  table.Option("--name", "NAME", "the player's nickname (default Bot)", "a nickname of 1 to 32 characters",
               [&o](const std::string& t) {
                 // The length is counted in bytes, so a letter that takes two bytes in UTF-8
                 // counts as 2 of the 32.
                 if (t.empty() || t.size() > 32) return false;
                 o.name = t;
                 return true;
               });
  table.Flag("--bot", o.bot, "a bot plays the character");
  // The limit in this text is written by hand and has to change together with MAX_SECONDS.
  table.Option("--seconds", "S", "seconds until the client leaves (default 60)",
               "a number of seconds above 0 and at most 86400",
               [&o](const std::string& t) { return ReadSeconds(t, ClientOptions::MAX_SECONDS, o.seconds); });
  table.Option("--report", "FILE", "write the JSON match report there on leaving", "a file name",
               [&o](const std::string& t) {
                 o.report = t;
                 return !t.empty();
               });
  AddContentOption(table, o.contentDir);
  AddSeedOption(table, o.seed, "seed of the bot's random choices (default: from the name)");
  AddLinkOptions(table, o.link);
  table.Flag("--help", o.help, "this text");
  return table;
}

}  // namespace

std::string ClientUsage() {
  // Needed just to give the table something to refer to.
  ClientOptions options;
  return Table(options).Usage(
      "rooster --headless --server HOST:PORT [--mode MODE] [--map MAP] [--name NAME] [--bot] [--seconds S] "
      "[--latency MS] [--jitter MS] [--loss PCT] [--duplicate PCT] [--reorder PCT] [--report FILE]");
}

std::optional<ClientOptions> ParseClientOptions(std::span<const std::string> args, std::string& error) {
  ClientOptions options;
  if (!Table(options).Parse(args, error)) return std::nullopt;
  // Help is answered before the checks below, so --help works without --headless or --server.
  if (options.help) return options;
  if (!options.headless) {
    error = "no display for a window: run with --headless, or take a --screenshot";
    return std::nullopt;
  }
  if (options.server.empty()) {
    error = "--headless needs --server HOST:PORT";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
