/*
 * Checks the reports of a client and of a whole simulation, the line of counters that belongs to a
 * mode, and the writing of a text file. Most tests start from the report that Sample fills in,
 * change what they need and parse the JSON text again before comparing, so spacing and the order
 * of keys do not matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ClientReport.h"

namespace {

app::ClientReport Sample() {
  app::ClientReport report;
  report.name = "Ann";
  report.room = "Game12";
  report.mode = "TeamFight";
  report.map = "Lava";
  report.master = "Bob";
  report.periodsEnded = 1;
  report.periodEnds = {221.5};
  // Ann's numbers after the position are kills 4, assists 5, deaths 6 and score 7. They all
  // differ, so two fields swapped in the JSON would be noticed. Bob's counters are left at their
  // defaults.
  report.players = {{"Ann", core::TeamID::TeamA, {1, 2, 3}, 4, 5, 6, 7},
                    {"Bob", core::TeamID::TeamB, {-1, 0, 9}}};
  report.own = report.players.front();
  report.bot.jumps = 3;
  report.bot.distance = 12.5f;
  return report;
}

TEST(ClientReport, HoldsTheRoomThePlayersAndTheOwnCounters) {
  const nlohmann::json json = nlohmann::json::parse(app::ReportJson(Sample()));
  EXPECT_EQ(json["room"], "Game12");
  EXPECT_EQ(json["mode"], "TeamFight");
  EXPECT_EQ(json["map"], "Lava");
  EXPECT_EQ(json["master"], "Bob");
  EXPECT_EQ(json["periodsEnded"], 1);
  EXPECT_EQ(json["periodEnds"], nlohmann::json::array({221.5}));
  ASSERT_EQ(json["players"].size(), 2u);
  const nlohmann::json& ann = json["players"][0];
  EXPECT_EQ(ann["name"], "Ann");
  EXPECT_EQ(ann["team"], "TeamA");
  EXPECT_EQ(ann["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(ann["kills"], 4);
  EXPECT_EQ(ann["assists"], 5);
  EXPECT_EQ(ann["deaths"], 6);
  EXPECT_EQ(ann["score"], 7);
  EXPECT_EQ(json["players"][1]["team"], "TeamB");
  EXPECT_EQ(json["own"]["name"], "Ann");
  EXPECT_EQ(json["own"]["kills"], 4);
  // The jumps and the distance are kept in the report's bot part, but the JSON puts them beside
  // the player's counters under "own".
  EXPECT_EQ(json["own"]["jumps"], 3);
  EXPECT_EQ(json["own"]["distance"], 12.5);
}

TEST(ClientReport, KeepsTheFinalTableOfEveryPeriod) {
  app::ClientReport report = Sample();
  EXPECT_EQ(report.LastPeriodOwn().kills, 4);  // no period has ended: the counters now
  // The two tables list the players in different orders. The own row must therefore be found by
  // name in the last table: its first row is Bob's with 3 kills, and Ann's row in the older table
  // has 2, while the answer is 5.
  report.periodTables = {
      {{"Ann", core::TeamID::TeamA, {}, 2, 0, 1, 20}, {"Bob", core::TeamID::TeamB, {}, 1}},
      {{"Bob", core::TeamID::TeamB, {}, 3}, {"Ann", core::TeamID::TeamA, {}, 5, 1, 0, 53}}};
  EXPECT_EQ(report.LastPeriodOwn().kills, 5);
  EXPECT_EQ(report.LastPeriodOwn().score, 53);
  const nlohmann::json json = nlohmann::json::parse(app::ReportJson(report));
  ASSERT_EQ(json["periodTables"].size(), 2u);
  EXPECT_EQ(json["periodTables"][0][0]["name"], "Ann");
  EXPECT_EQ(json["periodTables"][0][0]["kills"], 2);
  EXPECT_EQ(json["periodTables"][0][0]["deaths"], 1);
  EXPECT_EQ(json["periodTables"][1][0]["kills"], 3);
  EXPECT_EQ(json["periodTables"][1][1]["team"], "TeamA");
}

// The mode's own counters, as rooster-sim prints them and the JSON report holds them.
TEST(ClientReport, NamesTheModesOwnCounters) {
  struct Case {
    const char* mode;
    std::string counters;
  };
  // All the counters are set at once, so each row shows which of them a mode picks. Captures
  // appear for CaptureFlag alone and the winner for BattleRoyaleTeams alone, while the survival
  // counters follow in all three rows because they depend on being set and not on the mode.
  app::ClientReport report = Sample();
  report.captures = {2, 1};
  report.periodCaptures = {{3, 0}};
  report.battleRoyaleWinner = "Team B";
  report.battleRoyaleSurvivors = std::vector<std::string>{"Bob", "Cid"};
  report.survival = app::ClientReport::Survival{.wave = 4, .zombiesKilled = 17, .bestWave = 6};
  report.pickups = app::ClientReport::Pickups{.laid = 9, .taken = 5};
  const Case cases[] = {
      {"CaptureFlag", "captures 2-1 (at period ends: 3-0)  wave 4  zombies killed 17  best wave 6"},
      {"BattleRoyaleTeams",
       "winner \"Team B\"  survivors 2 (Bob, Cid)  wave 4  zombies killed 17  best wave 6"},
      {"TeamFight", "wave 4  zombies killed 17  best wave 6"}};
  for (const Case& c : cases) {
    report.mode = c.mode;
    EXPECT_EQ(report.ModeCounters(), c.counters) << c.mode;
  }
  report.survival.reset();
  // With survival and the winner cleared, a battle royale still says that it is not finished,
  // whereas PvP has nothing of its own and gives an empty text, even though captures and pickups
  // are still set.
  report.mode = "BattleRoyalePvP";
  report.battleRoyaleWinner.reset();
  report.battleRoyaleSurvivors.reset();
  EXPECT_EQ(report.ModeCounters(), "not finished");
  report.mode = "PvP";
  EXPECT_EQ(report.ModeCounters(), "");

  const nlohmann::json json = nlohmann::json::parse(app::ReportJson(report));
  EXPECT_EQ(json["pickups"]["laid"], 9);
  EXPECT_EQ(json["pickups"]["taken"], 5);
  // Indexing a const JSON object requires the key to be there, so an unset list has to be written
  // as null and not left out. Null also keeps "not known" apart from an empty list.
  EXPECT_TRUE(json["battleRoyaleSurvivors"].is_null());
  report.battleRoyaleWinner = "Bob";
  report.battleRoyaleSurvivors = std::vector<std::string>{"Bob"};
  EXPECT_EQ(nlohmann::json::parse(app::ReportJson(report))["battleRoyaleSurvivors"],
            nlohmann::json::array({"Bob"}));
}

TEST(SimReport, HoldsEveryClientAndTheSpeed) {
  app::SimReport report;
  report.clients = {Sample(), Sample()};
  report.simulatedSeconds = 500;
  report.wallSeconds = 20;
  // The speed is simulated time over wall time, here 500 / 20 = 25.
  report.speed = 25;
  const nlohmann::json json = nlohmann::json::parse(app::ReportJson(report));
  EXPECT_EQ(json["clients"].size(), 2u);
  EXPECT_EQ(json["clients"][1]["room"], "Game12");
  EXPECT_EQ(json["simulatedSeconds"], 500.0);
  EXPECT_EQ(json["wallSeconds"], 20.0);
  EXPECT_EQ(json["speed"], 25.0);
}

TEST(WriteTextFile, SaysWhatItCannotWrite) {
  std::string error;
  EXPECT_FALSE(app::WriteTextFile("/nonexistent/folder/report.json", "{}", error));
  EXPECT_EQ(error, "cannot write /nonexistent/folder/report.json");
  // The temporary folder's name may already end in a slash; on POSIX a doubled slash leads to the
  // same file.
  const std::string path = testing::TempDir() + "/rooster-report-test.json";
  EXPECT_TRUE(app::WriteTextFile(path, "{}\n", error)) << error;
}

}  // namespace
