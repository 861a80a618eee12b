#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/BotClient.h"
#include "app/ClientReport.h"
#include "app/SimOptions.h"
#include "service/LoopbackNetwork.h"

namespace app {

// A whole match in one process: the relay on the loopback network and one bot client per player,
// each in its own world, stepped in lockstep on a simulated clock as fast as the machine allows.
// Each frame the relay takes what has reached it, then every world steps one fixed frame in client
// order. Client i presses quick play at i x JOIN_INTERVAL, so the first one's room is open for the
// others (in the battle royales, which start once their room is full, the first creates SHARED_ROOM
// for everybody and the others join it by name); all of them play until the room's match clock (from its
// start time "st") reads `seconds`, cease fire until the news of the last shots is in everywhere, then leave.
// The same options give the same run.
class MatchSimulation {
 public:
  static constexpr double FRAME_TIME = 1.0 / 30;
  // The battle royales' room, of the players' size.
  static constexpr const char* SHARED_ROOM = "Simulation";
  static constexpr double JOIN_INTERVAL = 0.5;
  // Simulated seconds the clients have to close their connections once they leave.
  static constexpr double LEAVE_TIMEOUT = 5;
  // Simulated seconds the room's match clock may take to start before the play time runs anyway.
  static constexpr double MATCH_START_TIMEOUT = 30;
  // The clients leave this long after the match clock reads `seconds`, so that every client sees a
  // period that ends right then.
  static constexpr double END_MARGIN = 0.5;
  // Then the bots cease fire and the clients stay until every client's counters (the vehicle tally's,
  // the mode's and the pickups' too) and lists of sandbox objects have not changed for QUIET_TIME (what was
  // in flight has landed and its news has gone round), for at most SETTLE_TIMEOUT.
  static constexpr double QUIET_TIME = 2;
  static constexpr double SETTLE_TIMEOUT = 15;

  explicit MatchSimulation(const SimOptions& options);
  ~MatchSimulation();
  MatchSimulation(const MatchSimulation&) = delete;
  MatchSimulation& operator=(const MatchSimulation&) = delete;

  size_t Size() const { return clients_.size(); }
  BotClient& Client(size_t i) { return *clients_.at(i); }
  // Simulated seconds since the start: every world's clock and the relay's.
  double Now() const { return now_; }

  void Step();
  void RunFor(double seconds);
  // Plays until the match clock reads `seconds`, lets every client leave, and reports every client's
  // view with the simulated and the wall-clock time of the run.
  SimReport Run();
  // The room's match start time as the first client that knows it has it, on the simulated clock.
  std::optional<double> MatchStart() const;

 private:
  void Settle();

  // One reading of the process's resident memory a simulated minute.
  static constexpr double MEMORY_SAMPLE_INTERVAL = 60;

  SimOptions options_;
  service::LoopbackNetwork network_;
  std::vector<std::unique_ptr<BotClient>> clients_;
  std::vector<bool> pressed_;
  double now_ = 0;
  std::vector<double> residentMegabytes_;
};

}  // namespace app
