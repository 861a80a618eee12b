#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ClientReport.h"
#include "app/MatchSimulation.h"
#include "data/MapID.h"
#include "service/client/NetworkClient.h"

namespace {

using app::MatchSimulation;

// Eight bots play 500 simulated seconds of PvP with 220 s periods: two periods end, on every client in
// the same frame. (About a minute of wall time on one core: the run reports its speed.)
TEST(MatchSimulation, EightBotsEndTwoPeriodsTogetherAndSeeEachOther) {
  app::SimOptions options;
  options.mode = core::GameMode::PvP;
  options.players = 8;
  options.seconds = 500;
  options.period = 220;
  MatchSimulation simulation(options);
  const app::SimReport report = simulation.Run();

  ASSERT_EQ(report.clients.size(), 8u);
  const app::ClientReport& first = report.clients.front();
  ASSERT_FALSE(first.room.empty());
  ASSERT_EQ(first.periodEnds.size(), 2u);
  // The room's clock started once the first client had its match scene.
  EXPECT_LT(first.periodEnds[0], 220 + 5);
  EXPECT_NEAR(first.periodEnds[1] - first.periodEnds[0], 220, 2 * MatchSimulation::FRAME_TIME);
  for (size_t i = 0; i < report.clients.size(); ++i) {
    const app::ClientReport& client = report.clients[i];
    SCOPED_TRACE(client.name);
    EXPECT_EQ(client.name, "Bot" + std::to_string(i + 1));
    EXPECT_EQ(client.room, first.room);
    EXPECT_EQ(client.master, "Bot1");
    EXPECT_EQ(client.mode, "PvP");
    EXPECT_EQ(client.map, "Dust2");
    EXPECT_EQ(client.periodsEnded, 2);
    ASSERT_EQ(client.periodEnds.size(), 2u);
    for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(client.periodEnds[k], first.periodEnds[k], 1e-6);
    std::set<std::string> names;
    for (const app::PlayerView& player : client.players) {
      names.insert(player.name);
      EXPECT_EQ(player.team, core::TeamID::None);
      EXPECT_LE(std::abs(player.position.x), 327.0f);
      EXPECT_LE(std::abs(player.position.z), 327.0f);
    }
    EXPECT_EQ(client.players.size(), 8u);
    EXPECT_EQ(names.size(), 8u);
    EXPECT_EQ(client.own.name, client.name);
    EXPECT_EQ(client.bot.playAgains, 2);
    EXPECT_GT(client.bot.distance, 100);
  }
  // The bots fight: kills are made, and every client shows each player's counters as that player's
  // own client has them.
  int kills = 0;
  for (const app::ClientReport& owner : report.clients) {
    kills += owner.own.kills;
    for (const app::ClientReport& viewer : report.clients) {
      for (const app::PlayerView& seen : viewer.players) {
        if (seen.name != owner.name) continue;
        EXPECT_EQ(seen.kills, owner.own.kills) << viewer.name << " about " << owner.name;
        EXPECT_EQ(seen.deaths, owner.own.deaths) << viewer.name << " about " << owner.name;
        EXPECT_EQ(seen.score, owner.own.score) << viewer.name << " about " << owner.name;
      }
    }
  }
  EXPECT_GT(kills, 0);
  // Each period's final table keeps the counters as they stood at its end, before they start again.
  int tableKills = 0;
  for (const app::ClientReport& client : report.clients) {
    ASSERT_EQ(client.periodTables.size(), 2u) << client.name;
    for (const std::vector<app::PlayerView>& table : client.periodTables) {
      EXPECT_EQ(table.size(), 8u) << client.name;
      for (const app::PlayerView& row : table) tableKills += row.name == client.name ? row.kills : 0;
    }
  }
  EXPECT_GT(tableKills, 0);
  EXPECT_GE(report.simulatedSeconds, 500);
  EXPECT_NEAR(report.speed * report.wallSeconds, report.simulatedSeconds, 1e-6 * report.simulatedSeconds);

  const nlohmann::json json = nlohmann::json::parse(app::ReportJson(report));
  EXPECT_EQ(json["clients"].size(), 8u);
  EXPECT_EQ(json["clients"][3]["players"].size(), 8u);
  EXPECT_EQ(json["clients"][3]["players"][0]["position"].size(), 3u);
  EXPECT_GT(json["speed"].get<double>(), 0);
  // The process's resident memory, once a simulated minute from the start.
  EXPECT_NEAR(static_cast<double>(report.residentMegabytes.size()), report.simulatedSeconds / 60, 1);
  for (double megabytes : report.residentMegabytes) EXPECT_GT(megabytes, 0);
  EXPECT_EQ(json["residentMegabytes"].size(), report.residentMegabytes.size());
  RecordProperty("speed", std::to_string(report.speed));
  std::printf("rooster-sim run: %.0f simulated s in %.1f wall s (%.1f x real time)\n",
              report.simulatedSeconds, report.wallSeconds, report.speed);
}

// Quick play's battle-royale rooms hold one: the simulation's bots share one room, which starts once
// full; the last bot (the last team) standing is named the winner by every client, every client's
// survivor check counted the same survivors at the end (in BattleRoyalePvP the winner alone), and they
// all go back to the menu.
TEST(MatchSimulation, BotsFightABattleRoyaleToOneWinnerNamedAlikeEverywhere) {
  struct Case {
    core::GameMode mode;
    int players;
    double seconds;
  };
  const Case cases[] = {{core::GameMode::BattleRoyalePvP, 6, 400},
                        {core::GameMode::BattleRoyaleTeams, 8, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    app::SimOptions options;
    options.mode = c.mode;
    options.map = data::MapID::SmallTown;
    options.players = c.players;
    options.seconds = c.seconds;
    app::MatchSimulation simulation(options);
    const app::SimReport report = simulation.Run();
    ASSERT_EQ(report.clients.size(), static_cast<size_t>(c.players));
    const app::ClientReport& first = report.clients.front();
    const std::optional<std::string> winner = first.battleRoyaleWinner;
    ASSERT_TRUE(winner.has_value());
    ASSERT_TRUE(first.battleRoyaleSurvivors.has_value());
    const std::vector<std::string>& survivors = *first.battleRoyaleSurvivors;
    if (c.mode == core::GameMode::BattleRoyalePvP) {
      EXPECT_TRUE(winner->starts_with("Bot")) << *winner;
      EXPECT_EQ(survivors, std::vector<std::string>{*winner});
    } else {
      EXPECT_TRUE(*winner == "Team A" || *winner == "Team B") << *winner;
      EXPECT_FALSE(survivors.empty());
      EXPECT_LE(survivors.size(), static_cast<size_t>(c.players / 2));
    }
    for (const app::ClientReport& client : report.clients) {
      EXPECT_EQ(client.battleRoyaleWinner, winner) << client.name;
      EXPECT_EQ(client.battleRoyaleSurvivors, first.battleRoyaleSurvivors) << client.name;
      EXPECT_EQ(client.ModeCounters(), first.ModeCounters()) << client.name;
      EXPECT_EQ(client.periodsEnded, 1) << client.name;
    }
    const nlohmann::json json = nlohmann::json::parse(app::ReportJson(report));
    EXPECT_EQ(json["clients"][1]["battleRoyaleSurvivors"].size(), survivors.size());
  }
}

// Without a map the room is made on the one quick play chooses for the mode, and a battle royale's
// room as the game creation screen makes it, of the players' size.
TEST(MatchSimulation, WithoutAMapTheRoomIsOnQuickPlaysMapForTheMode) {
  struct Case {
    core::GameMode mode;
    int players;
    const char* map;
    int roomSize;  // of quick play's room, or of the created one
  };
  const Case cases[] = {{core::GameMode::CaptureFlag, 1, "Dust2", 10},
                        {core::GameMode::TeamFight, 1, "Dust2", 10},
                        {core::GameMode::ZombieSurvival, 1, "Dungeons", 10},
                        {core::GameMode::BattleRoyalePvP, 2, "SmallTown", 2},
                        {core::GameMode::BattleRoyaleTeams, 3, "SmallTown", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    app::SimOptions options;
    options.mode = c.mode;
    options.players = c.players;
    MatchSimulation simulation(options);
    const service::NetworkClient& client = simulation.Client(0).world().Get<service::NetworkClient>();
    for (int i = 0; i < 300 && !client.CurrentRoom(); ++i) simulation.RunFor(MatchSimulation::FRAME_TIME);
    ASSERT_NE(client.CurrentRoom(), nullptr);
    EXPECT_EQ(client.CurrentRoom()->maxPlayers, c.roomSize);
    EXPECT_EQ(simulation.Client(0).Report().map, c.map);
  }
}

TEST(MatchSimulation, TheSameSeedReplaysTheSameMatch) {
  app::SimOptions options;
  options.players = 3;
  options.seconds = 20;
  options.seed = 5;
  auto positions = [&] {
    MatchSimulation simulation(options);
    std::vector<float> seen;
    for (const app::ClientReport& client : simulation.Run().clients) {
      for (const app::PlayerView& player : client.players) {
        seen.insert(seen.end(), {player.position.x, player.position.y, player.position.z});
      }
    }
    return seen;
  };
  const std::vector<float> first = positions();
  EXPECT_EQ(first.size(), 3u * 3u * 3u);
  EXPECT_EQ(positions(), first);
}

}  // namespace
