#include "app/ClientOptions.h"

#include "app/CommandLine.h"

namespace app {

namespace {

CommandLine Table(ClientOptions& o) {
  CommandLine table;
  table.Flag("--headless", o.headless, "run without a window, in real time");
  table.Option("--server", "HOST:PORT", "the rooster-relay to play on",
               "HOST:PORT with a port from 1 to 65535",
               [&o](const std::string& t) { return ReadServer(t, o.server); });
  table.Option("--mode", "MODE", "match mode to quick-play (default PvP): " + GameModeNameList(),
               "a mode: " + GameModeNameList(),
               [&o](const std::string& t) { return ReadGameMode(t, o.mode); });
  table.Option("--map", "MAP", "map of a room this client creates (default Dust2): " + MapNameList(),
               "a map: " + MapNameList(), [&o](const std::string& t) { return ReadMapID(t, o.map); });
  table.Option("--name", "NAME", "the player's nickname (default Bot)", "a nickname of 1 to 32 characters",
               [&o](const std::string& t) {
                 if (t.empty() || t.size() > 32) return false;
                 o.name = t;
                 return true;
               });
  table.Flag("--bot", o.bot, "a bot plays the character");
  table.Option("--seconds", "S", "seconds until the client leaves (default 60)",
               "a number of seconds above 0 and at most 86400",
               [&o](const std::string& t) { return ReadSeconds(t, ClientOptions::MAX_SECONDS, o.seconds); });
  table.Option("--report", "FILE", "write the JSON match report there on leaving", "a file name",
               [&o](const std::string& t) {
                 o.report = t;
                 return !t.empty();
               });
  table.Option("--content", "DIR", "content folder (default: the repository's content/)", "a folder",
               [&o](const std::string& t) {
                 o.contentDir = t;
                 return !t.empty();
               });
  table.Option("--seed", "K", "seed of the bot's random choices (default: from the name)",
               "a whole number from 0 to 18446744073709551615", [&o](const std::string& t) {
                 uint64_t seed = 0;
                 if (!ReadSeed(t, seed)) return false;
                 o.seed = seed;
                 return true;
               });
  table.Flag("--help", o.help, "this text");
  return table;
}

}  // namespace

std::string ClientUsage() {
  ClientOptions options;
  return Table(options).Usage(
      "rooster --headless --server HOST:PORT [--mode MODE] [--map MAP] [--name NAME] [--bot] [--seconds S] "
      "[--report FILE]");
}

std::optional<ClientOptions> ParseClientOptions(std::span<const std::string> args, std::string& error) {
  ClientOptions options;
  if (!Table(options).Parse(args, error)) return std::nullopt;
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
