// rooster-sim: a whole match in one process, as fast as the machine allows: the relay on a loopback
// network and N bot clients on a simulated clock. Writes every client's view as a JSON report.
#include <cstdio>
#include <string>
#include <vector>

#include "app/ClientReport.h"
#include "app/GameWorld.h"
#include "app/MatchSimulation.h"
#include "app/SimOptions.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<app::SimOptions> options = app::ParseSimOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "rooster-sim: %s (see rooster-sim --help)\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::SimUsage().c_str(), stdout);
    return 0;
  }

  if (const std::string problem =
          options->map ? app::MapModeProblem(options->contentDir, *options->map, options->mode) : "";
      !problem.empty()) {
    std::fprintf(stderr, "rooster-sim: %s\n", problem.c_str());
    return 2;
  }
  app::MatchSimulation simulation(*options);
  app::BotClient& first = simulation.Client(0);
  if (!first.failure().empty()) {
    std::fprintf(stderr, "rooster-sim: %s\n", first.failure().c_str());
    return 2;
  }

  const app::SimReport report = simulation.Run();
  if (!options->report.empty() && !app::WriteTextFile(options->report, app::ReportJson(report), error)) {
    std::fprintf(stderr, "rooster-sim: %s\n", error.c_str());
    return 1;
  }
  // Each client's counters in the final table of the last period that ended (the current ones when
  // none has).
  for (const app::ClientReport& client : report.clients) {
    const app::PlayerView last = client.LastPeriodOwn();
    std::printf(
        "%-8s room %-10s master %-8s players %zu  periods ended %d  last period: kills %d  deaths %d  "
        "score %d\n",
        client.name.c_str(), client.room.empty() ? "-" : client.room.c_str(), client.master.c_str(),
        client.players.size(), client.periodsEnded, last.kills, last.deaths, last.score);
  }
  // The vehicles as each client counted them over the whole run, and whether every client counted alike.
  bool vehiclesAgree = true;
  for (const app::ClientReport& client : report.clients) {
    const app::ClientReport::Vehicles& vehicles = client.vehicles;
    std::printf("%-8s vehicles: boardings %d  vehicle kills %d  destroyed %d\n", client.name.c_str(),
                vehicles.TotalBoardings(), vehicles.TotalVehicleKills(), vehicles.destroyed);
    vehiclesAgree = vehiclesAgree && vehicles == report.clients.front().vehicles;
  }
  if (!report.clients.empty()) {
    std::printf("vehicle counters %s on every client\n", vehiclesAgree ? "the same" : "NOT the same");
  }
  // The mode's own counters as each client sees them, and whether every client sees them alike.
  bool modeAgrees = true;
  for (const app::ClientReport& client : report.clients) {
    const std::string counters = client.ModeCounters();
    if (counters.empty()) continue;
    std::printf("%-8s %s: %s\n", client.name.c_str(), client.mode.c_str(), counters.c_str());
    modeAgrees = modeAgrees && counters == report.clients.front().ModeCounters();
  }
  if (!report.clients.empty() && !report.clients.front().ModeCounters().empty()) {
    std::printf("mode counters %s on every client\n", modeAgrees ? "the same" : "NOT the same");
  }
  // The pickups each client laid and saw taken: its own copies, which every client lays and removes alike.
  bool pickupsAgree = true;
  for (const app::ClientReport& client : report.clients) {
    if (!client.pickups) continue;
    std::printf("%-8s pickups: laid %d  taken %d\n", client.name.c_str(), client.pickups->laid,
                client.pickups->taken);
    pickupsAgree = pickupsAgree && client.pickups == report.clients.front().pickups;
  }
  if (!report.clients.empty() && report.clients.front().pickups) {
    std::printf("pickup counters %s on every client\n", pickupsAgree ? "the same" : "NOT the same");
  }
  std::printf("simulated %.1f s in %.2f s of wall time: %.1f x real time\n", report.simulatedSeconds,
              report.wallSeconds, report.speed);
  return 0;
}
