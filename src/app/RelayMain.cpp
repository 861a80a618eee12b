// rooster-relay: the room-based relay on UDP, until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "service/EnetRelayHost.h"
#include "service/RelayOptions.h"
#include "service/RelayStats.h"

namespace {

// Set by the signal handler, read by the service loop.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets a flag, which is about all a signal handler may safely do; the loop in main sees it
// between two frames and does the actual stopping.
void RequestStop(int) {
  stopRequested = 1;
}

// How long one frame waits for traffic, so that a stop request is seen soon.
constexpr int FRAME_WAIT_MS = 50;

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<service::RelayOptions> options = service::ParseRelayOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "rooster-relay: %s (see rooster-relay --help)\n", error.c_str());
    // Exit status 2 stands for arguments that cannot be used, 1 for a relay that did not start.
    return 2;
  }
  if (options->help) {
    std::fputs(service::RelayUsage().c_str(), stdout);
    return 0;
  }

  engine::Logger log("rooster-relay");
  service::EnetRelayHost host(options->settings);
  if (!host.Start(options->port)) {
    log.Write(engine::LogLevel::Error, host.Error());
    return 1;
  }
  // Installed only once the relay is up, so a signal during start-up is not turned into a flag
  // that nothing reads yet.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  std::printf("rooster-relay listening on 0.0.0.0:%u\n", static_cast<unsigned>(host.Port()));
  // Output to a pipe or a file is buffered in full, so without the flush a program waiting for
  // this line could wait until the relay ends.
  std::fflush(stdout);

  service::RelayStats before = host.Core().Stats();
  double lastStats = host.Now();
  while (!stopRequested) {
    host.Service(FRAME_WAIT_MS);
    double now = host.Now();
    if (now - lastStats >= options->statsInterval) {
      service::RelayStats stats = host.Core().Stats();
      // Passes the time really elapsed, not the interval asked for: a frame may wait up to 50 ms,
      // so a line can come a little late.
      log.Write(engine::LogLevel::Info, service::StatsLine(stats, before, now - lastStats) + " " +
                                            service::ConnectionsLine(host.Wire(), host.PendingConnections()));
      before = stats;
      lastStats = now;
    }
  }
  log.Write(engine::LogLevel::Info,
            "stopping: " + std::to_string(host.Core().Stats().peers) + " peers disconnected");
  return 0;
}
