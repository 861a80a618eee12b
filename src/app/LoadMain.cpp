// rooster-load: a load on a running relay: rooms of players streaming a state to the others of their
// room over ENet from this process. Prints what the players saw of it as one JSON line.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "service/EnetClientTransport.h"
#include "service/LoadPlayer.h"
#include "service/RelayLoad.h"

// Reads the options into the settings, runs the load once and prints the report. The exit code is
// 0 for a successful run or for help, 1 when the load failed and 2 when the arguments were
// refused.
int main(int argc, char** argv) {
  // Skips the program's name, which Parse would refuse as an unknown option.
  const std::vector<std::string> args(argv + 1, argv + argc);
  service::RelayLoadSettings settings;
  std::string server = "127.0.0.1:5055";
  // ReadCount writes to an int, so the size is kept as one while parsing and converted back before
  // the run. Until then settings.stateBytes still holds its default.
  int stateBytes = static_cast<int>(settings.stateBytes);
  bool help = false;

  app::CommandLine table;
  // The help text copies the default address now, before parsing can replace it. The readers
  // capture the local variables by reference, which works because the table is used only within
  // main.
  table.Option("--server", "HOST:PORT", "the relay (default " + server + ")", "HOST:PORT",
               [&](const std::string& text) { return app::ReadServer(text, server); });
  table.Option("--rooms", "N", "rooms (default 16)", "a number from 1 to 250",
               [&](const std::string& text) { return app::ReadCount(text, 1, 250, settings.rooms); });
  table.Option("--players", "N", "players of each room (default 16)", "a number from 2 to 64",
               [&](const std::string& text) { return app::ReadCount(text, 2, 64, settings.players); });
  table.Option("--state-bytes", "N", "bytes of each state (default 14)", "a number from 10 to 1000",
               [&](const std::string& text) { return app::ReadCount(text, 10, 1000, stateBytes); });
  table.Option("--rate", "N", "states each player sends a second (default 20)", "a number from 1 to 120",
               [&](const std::string& text) {
                 // ReadCount needs an int to write to, so the rate goes through a local one and is
                 // assigned only once accepted.
                 int rate = 0;
                 if (!app::ReadCount(text, 1, 120, rate)) return false;
                 settings.rate = rate;
                 return true;
               });
  table.Option("--seconds", "S", "measured seconds (default 5)", "a number of seconds above 0, at most 3600",
               [&](const std::string& text) { return app::ReadSeconds(text, 3600, settings.seconds); });
  table.Option("--threads", "N", "client threads (default: the cores less one)", "a number from 1 to 256",
               [&](const std::string& text) { return app::ReadCount(text, 1, 256, settings.threads); });
  table.Flag("--raw", settings.raw,
             "send bare states on the unreliable channel, for a server that forwards packets within a room");
  table.Flag("--help", help, "this text");

  std::string error;
  // Parsing comes before the help check, so a wrong argument next to "--help" gives the error and
  // not the usage text.
  if (!table.Parse(args, error)) {
    std::fprintf(stderr, "rooster-load: %s (see rooster-load --help)\n", error.c_str());
    return 2;
  }
  if (help) {
    std::fputs(table.Usage("rooster-load [options]").c_str(), stdout);
    return 0;
  }
  // ReadServer has already parsed any address given as an option with the same function, so here
  // it is only split into host and port.
  const std::optional<service::EnetClientSettings> address = service::EnetClientSettings::FromAddress(server);
  settings.host = address->host;
  settings.port = address->port;
  settings.stateBytes = static_cast<size_t>(stateBytes);

  const service::RelayLoadReport report = service::RunRelayLoad(settings);
  // The JSON line is printed for a failed run too. The error goes to stderr, so stdout carries
  // nothing but the report.
  std::printf("%s\n", report.Json(settings).c_str());
  if (!report.ok) std::fprintf(stderr, "rooster-load: %s\n", report.error.c_str());
  return report.ok ? 0 : 1;
}
