#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/ClientReport.h"
#include "app/MatchSimulation.h"
#include "data/MapID.h"

namespace {

using app::ClientReport;
using app::MatchSimulation;
using app::PlayerView;

const PlayerView* Find(const ClientReport& client, const std::string& name) {
  for (const PlayerView& player : client.players) {
    if (player.name == name) return &player;
  }
  return nullptr;
}

struct Fight {
  std::string name;
  core::GameMode mode;
  service::LinkConditions link{};
  data::MapID map = data::MapID::Dust2;
  double seconds = 300;
};

void PrintTo(const Fight& fight, std::ostream* out) {
  *out << fight.name;
}

// Eight bots fight 300 simulated seconds in a mode (about 15 s of wall time each; capture the flag
// 80 s), on a clean network or a bad one: most of them kill, no death is credited to more than one
// killer, every period ends on every client together, and once the last messages are in every client
// shows the same counters for every player, the same team scores, the same vehicle counters and the
// same captures; every client laid bonuses, of which it saw no more taken than laid, and the bots take
// some. On RaceTrack1 the bots take the cars: they board them and run somebody over; in capture the
// flag they carry flags home.
class CombatSimulation : public ::testing::TestWithParam<Fight> {};

TEST_P(CombatSimulation, EveryClientAgreesOnEveryPlayersCountersAndEveryDeathHasAtMostOneKiller) {
  app::SimOptions options;
  options.mode = GetParam().mode;
  options.players = 8;
  options.seconds = GetParam().seconds;
  options.link = GetParam().link;
  options.map = GetParam().map;
  MatchSimulation simulation(options);
  const app::SimReport report = simulation.Run();
  ASSERT_EQ(report.clients.size(), 8u);
  std::cout << options.seconds << " simulated seconds in " << report.wallSeconds << " s of wall time\n";

  int killers = 0;
  int kills = 0;
  int deaths = 0;
  const ClientReport& first = report.clients.front();
  for (const ClientReport& client : report.clients) {
    SCOPED_TRACE(client.name);
    ASSERT_EQ(client.players.size(), 8u);
    if (client.own.kills > 0) ++killers;
    kills += client.own.kills;
    deaths += client.own.deaths;
    EXPECT_EQ(client.teamAScore, first.teamAScore);
    EXPECT_EQ(client.teamBScore, first.teamBScore);
    EXPECT_EQ(client.vehicles.boardings, first.vehicles.boardings);
    EXPECT_EQ(client.vehicles.vehicleKills, first.vehicles.vehicleKills);
    EXPECT_EQ(client.vehicles.destroyed, first.vehicles.destroyed);
    EXPECT_EQ(client.captures, first.captures);
    EXPECT_EQ(client.periodCaptures, first.periodCaptures);
    EXPECT_EQ(client.ModeCounters(), first.ModeCounters());
    ASSERT_TRUE(client.pickups.has_value()) << "every map of these modes has its bonus generator";
    EXPECT_GT(client.pickups->laid, 0);
    EXPECT_GE(client.pickups->taken, 0);
    EXPECT_LE(client.pickups->taken, client.pickups->laid);
    EXPECT_EQ(client.pickups, first.pickups) << "every client lays and removes the same pickups";
    // A period ends on every client within a round trip and a retransmission of the first.
    ASSERT_EQ(client.periodEnds.size(), first.periodEnds.size());
    const service::LinkConditions& link = options.link;
    for (size_t k = 0; k < client.periodEnds.size(); ++k) {
      EXPECT_NEAR(
          client.periodEnds[k], first.periodEnds[k],
          2 * (link.latency + link.jitter) + link.RetransmitDelay() + 2 * MatchSimulation::FRAME_TIME);
    }
    for (const PlayerView& player : client.players) {
      SCOPED_TRACE(player.name);
      const PlayerView* seen = Find(first, player.name);
      ASSERT_NE(seen, nullptr);
      EXPECT_EQ(player.kills, seen->kills);
      EXPECT_EQ(player.assists, seen->assists);
      EXPECT_EQ(player.deaths, seen->deaths);
      EXPECT_EQ(player.score, seen->score);
    }
    const PlayerView* own = Find(first, client.name);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(client.own.kills, own->kills) << "the owner's counters are what the others see";
    EXPECT_EQ(client.own.deaths, own->deaths);
  }
  EXPECT_GT(killers, 4) << "kills on most clients";
  EXPECT_GT(deaths, 0);
  EXPECT_LE(kills, deaths) << "no death credited to more than one killer";
  if (options.map == data::MapID::RaceTrack1) {
    EXPECT_GT(first.vehicles.TotalBoardings(), 4) << "bots board the cars";
    EXPECT_GT(first.vehicles.TotalVehicleKills(), 0) << "somebody is run over";
  }
  EXPECT_GT(first.pickups->taken, 0) << "the bots take bonuses";
  if (options.mode == core::GameMode::CaptureFlag) {
    EXPECT_GT(first.captures.first + first.captures.second, 0) << "flags are carried home";
  }
  if (options.mode == core::GameMode::TeamFight) {
    EXPECT_GT(first.teamAScore + first.teamBScore, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CombatSimulation,
    ::testing::Values(Fight{"PvP", core::GameMode::PvP}, Fight{"TeamFight", core::GameMode::TeamFight},
                      Fight{"RaceTrackPvP", core::GameMode::PvP, {}, data::MapID::RaceTrack1},
                      Fight{"CaptureFlag", core::GameMode::CaptureFlag, {}, data::MapID::Dust2, 80},
                      Fight{"LossyTeamFight",
                            core::GameMode::TeamFight,
                            {.latency = 0.15, .jitter = 0.03, .loss = 0.2, .duplicate = 0.2}}),
    [](const ::testing::TestParamInfo<Fight>& info) { return info.param.name; });

}  // namespace
