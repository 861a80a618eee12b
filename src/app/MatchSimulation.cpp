/*
 * Plays a whole match with bot clients in one process, on a simulated clock that moves one frame
 * per Step. Each step advances the shared network and then every client, so simulated time is
 * independent of real time. Run steps until the match has had its time, lets the counters come to
 * rest, makes the clients leave and collects their reports. now_ is the one clock that joining,
 * timeouts and memory samples are measured against.
 */
#include "app/MatchSimulation.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "core/GameMode.h"
#include "match/GameController.h"

namespace app {

namespace {

// What the kernel says this process holds in memory now (the second figure of /proc/self/statm,
// in pages); 0 where it does not say.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  double size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  // Pages times page size, in units of 1024 * 1024 bytes: 25600 resident pages of 4096 bytes give
  // 100.
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

}  // namespace

// Only builds the clients; none of them joins before Step presses quick play for it.
MatchSimulation::MatchSimulation(const SimOptions& options) : options_(options), network_(options.seed) {
  for (int i = 0; i < options_.players; ++i) {
    BotClientConfig config;
    config.nickname = "Bot" + std::to_string(i + 1);
    config.mode = options_.mode;
    config.map = options_.map;
    // Quick play makes battle-royale rooms of one (BattleRoyalePvP) or fourteen (BattleRoyaleTeams):
    // the first client creates the room as the game creation screen does, for everybody, and the
    // others join it by name.
    if (SharesCreatedRoom(options_.mode)) {
      config.roomName = SHARED_ROOM;
      // Only the first client sets the size, because it is the one that creates the room. With 16
      // players it asks for 16 places.
      if (i == 0) config.roomSize = options_.players;
    }
    config.transport = &network_.AddClient(options_.link);
    config.world.name = "client" + std::to_string(i + 1);
    // Gives each client its own seed that is still fixed by the options: seed 5 gives 5, 6, 7 and
    // so on.
    config.world.seed = options_.seed + static_cast<uint64_t>(i);
    config.world.contentDir = options_.contentDir;
    config.world.settings["match.levelDuration"] = std::to_string(options_.period);
    if (options_.noVehicles) config.world.settings["vehicles.place"] = "false";
    config.world.logLevel = engine::LogLevel::Error;
    clients_.push_back(std::make_unique<BotClient>(config));
    // pressed_ runs parallel to clients_, so both must grow together.
    pressed_.push_back(false);
  }
}

MatchSimulation::~MatchSimulation() = default;

void MatchSimulation::Step() {
  // The number of samples so far tells when the next is due: the first at time 0, the second after
  // one interval, the third after two.
  if (now_ >= MEMORY_SAMPLE_INTERVAL * static_cast<double>(residentMegabytes_.size()))
    residentMegabytes_.push_back(ResidentMegabytes());
  now_ += FRAME_TIME;
  // The network moves first, so the clients step with it already at the new time.
  network_.Advance(now_);
  for (size_t i = 0; i < clients_.size(); ++i) {
    // Joins are staggered: client 0 presses in the first step, client 3 once three intervals have
    // passed. The flag keeps it to one press.
    if (!pressed_[i] && now_ >= static_cast<double>(i) * JOIN_INTERVAL) {
      pressed_[i] = true;
      clients_[i]->QuickPlay();
    }
    clients_[i]->Step(FRAME_TIME);
  }
}

void MatchSimulation::RunFor(double seconds) {
  // Stopping half a frame early absorbs the rounding that builds up in now_. With frames of 0.02,
  // running 0.1 from time 0 ends the loop at 0.09, which gives five steps and never a sixth.
  const double end = now_ + seconds - FRAME_TIME / 2;
  while (now_ < end) Step();
}

// Takes the earliest start among the clients that are in a room, and nothing while none is. Worlds
// without a controller are skipped.
std::optional<double> MatchSimulation::MatchStart() const {
  std::optional<double> earliest;
  for (const auto& client : clients_) {
    const match::GameController* controller = match::GameController::instance(client->world());
    if (!controller || !controller->isJoinedRoom) continue;
    if (!earliest || controller->gameStartTime < *earliest) earliest = controller->gameStartTime;
  }
  return earliest;
}

// Stops the shooting, then runs on until no counter in any client's view has changed for
// QUIET_TIME, or until SETTLE_TIMEOUT is over. This lets events still under way reach every client
// before the reports.
void MatchSimulation::Settle() {
  for (auto& client : clients_) client->CeaseFire();
  // Every client's view of every player's counters, of the team scores and of the sandbox objects.
  auto counters = [&] {
    std::vector<int> all;
    for (const auto& client : clients_) {
      const ClientReport view = client->Report();
      all.insert(all.end(), {view.teamAScore, view.teamBScore});
      for (const PlayerView& p : view.players) all.insert(all.end(), {p.kills, p.assists, p.deaths, p.score});
      all.insert(all.end(), {view.vehicles.TotalBoardings(), view.vehicles.TotalVehicleKills(),
                             view.vehicles.destroyed});
      // The mode's own counters.
      all.insert(all.end(), {view.captures.first, view.captures.second});
      // A mode without these counters contributes zeros, so the snapshot compares the same way in
      // every mode.
      const ClientReport::Survival survival = view.survival.value_or(ClientReport::Survival{});
      all.insert(all.end(), {survival.wave, survival.zombiesKilled});
      all.push_back(view.battleRoyaleWinner ? 1 : 0);
      const ClientReport::Pickups pickups = view.pickups.value_or(ClientReport::Pickups{});
      all.insert(all.end(), {pickups.laid, pickups.taken});
      // The sandbox objects: one removed in flight is gone everywhere first.
      for (const ClientReport::SandboxObject& object :
           view.sandboxObjects.value_or(std::vector<ClientReport::SandboxObject>{})) {
        all.push_back(object.view);
      }
    }
    return all;
  };
  const double giveUpAt = now_ + SETTLE_TIMEOUT;
  std::vector<int> last = counters();
  double quietSince = now_;
  while (now_ < giveUpAt && now_ - quietSince < QUIET_TIME) {
    // Looks four times per quiet period. Any difference, including a changed number of players or
    // objects, restarts the wait.
    RunFor(QUIET_TIME / 4);
    std::vector<int> current = counters();
    if (current != last) {
      last = std::move(current);
      quietSince = now_;
    }
  }
}

SimReport MatchSimulation::Run() {
  const auto start = std::chrono::steady_clock::now();
  const double from = now_;
  // The relay's clock is the simulated one, so the match clock reads now_ - its start.
  double end = now_ + MATCH_START_TIMEOUT + options_.seconds;
  bool started = false;
  while (now_ < end) {
    Step();
    if (started) continue;
    if (const std::optional<double> matchStart = MatchStart()) {
      started = true;
      // Replaces the provisional end, which allowed for the whole start timeout. A match that
      // started at 12 with 60 seconds asked for now ends at 72 plus END_MARGIN.
      end = *matchStart + options_.seconds + END_MARGIN;
    }
  }
  // Has to come before Leave, while the clients are still in the match and can receive the last
  // changes.
  Settle();
  SimReport report;
  for (auto& client : clients_) client->Leave();
  // Leaving takes further steps, so it gets a time limit; a client that never finishes cannot hold
  // up the run.
  const double leaveBy = now_ + LEAVE_TIMEOUT;
  auto allLeft = [&] {
    for (const auto& client : clients_) {
      if (!client->HasLeft()) return false;
    }
    return true;
  };
  while (!allLeft() && now_ < leaveBy) Step();
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  for (const auto& client : clients_) report.clients.push_back(client->Report());
  report.simulatedSeconds = now_ - from;
  report.wallSeconds = wall.count();
  // Simulated seconds per real second: 120 simulated in 4 real ones give 30. Both times include
  // settling and leaving.
  report.speed = report.wallSeconds > 0 ? report.simulatedSeconds / report.wallSeconds : 0;
  report.residentMegabytes = residentMegabytes_;
  return report;
}

}  // namespace app
