// rooster: the game. With a display (or for a screenshot) it plays in a window (app/WindowedGame.h);
// otherwise, or with --headless, it runs headless: a client that quick-plays a match on a
// rooster-relay (with a bot at the controls when asked), leaves after the given time and writes what
// it saw as a JSON report.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/BotClient.h"
#include "app/ClientOptions.h"
#include "app/GameWorld.h"
#include "app/WindowedGame.h"
#include "engine/World.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
  stopRequested = 1;
}

constexpr double FRAME_TIME = 1.0 / 30;
// Real seconds the client has to close its connection once it leaves.
constexpr double LEAVE_TIMEOUT = 5;

// FNV-1a: the same name gives the same bot.
uint64_t SeedOf(const std::string& name) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// Steps the client at real-time speed while `running` holds, at most `seconds`.
template <class Running>
void RunRealTime(app::BotClient& client, double seconds, Running running) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const double from = client.world().time().time;
  for (uint64_t frame = 1; running() && client.world().time().time - from < seconds; ++frame) {
    client.Step(FRAME_TIME);
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(frame * FRAME_TIME)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (app::WantsWindow(args)) return app::RunWindowedGame(args);
  std::string error;
  const std::optional<app::ClientOptions> options = app::ParseClientOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "rooster: %s (see rooster --help)\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::ClientUsage().c_str(), stdout);
    return 0;
  }

  if (const std::string problem = app::MapModeProblem(options->contentDir, options->map, options->mode);
      !problem.empty()) {
    std::fprintf(stderr, "rooster: %s\n", problem.c_str());
    return 2;
  }
  app::BotClientConfig config;
  config.nickname = options->name;
  config.mode = options->mode;
  config.map = options->map;
  config.bot = options->bot;
  config.link = options->link;
  config.world.name = options->name;
  config.world.seed = options->seed.value_or(SeedOf(options->name));
  config.world.contentDir = options->contentDir;
  config.world.settings["net.server"] = options->server;
  app::BotClient client(config);
  if (!client.failure().empty()) {
    std::fprintf(stderr, "rooster: %s\n", client.failure().c_str());
    return 2;
  }

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  client.QuickPlay();
  RunRealTime(client, options->seconds, [&] { return !stopRequested && client.failure().empty(); });
  client.Leave();
  RunRealTime(client, LEAVE_TIMEOUT, [&] { return !client.HasLeft(); });

  const app::ClientReport report = client.Report();
  if (!options->report.empty() && !app::WriteTextFile(options->report, app::ReportJson(report), error)) {
    std::fprintf(stderr, "rooster: %s\n", error.c_str());
    return 1;
  }
  if (!client.failure().empty()) {
    std::fprintf(stderr, "rooster: %s\n", client.failure().c_str());
    return 1;
  }
  if (report.room.empty()) {
    std::fprintf(stderr, "rooster: %s never got into a room\n", report.name.c_str());
    return 1;
  }
  std::printf("rooster: %s played in room %s (%s on %s, master %s): %zu players seen, %d periods ended\n",
              report.name.c_str(), report.room.c_str(), report.mode.c_str(), report.map.c_str(),
              report.master.c_str(), report.players.size(), report.periodsEnded);
  return 0;
}
