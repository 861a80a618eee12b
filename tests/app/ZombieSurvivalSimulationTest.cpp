#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ClientReport.h"
#include "app/MatchSimulation.h"
#include "companions/ZombieManager.h"
#include "data/LocalStore.h"
#include "data/MapID.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "hud/GameWindow.h"
#include "hud/SurvivalEndWindow.h"

namespace {

// Five bots hold out on Dungeons through three 60 s survival periods: the zombie waves end each period
// on every client at once, and every client reports the same waves and kills; each one laid the
// bonuses and saw some of its copies taken.
TEST(ZombieSurvivalSimulation, EveryClientEndsTheSurvivalPeriodsTogetherAndAgreesOnTheWaves) {
  app::SimOptions options;
  options.mode = core::GameMode::ZombieSurvival;
  options.map = data::MapID::Dungeons;
  options.players = 5;
  options.seconds = 200;
  options.period = 60;
  const app::SimReport report = app::MatchSimulation(options).Run();

  ASSERT_EQ(report.clients.size(), 5u);
  const app::ClientReport& first = report.clients.front();
  ASSERT_TRUE(first.survival.has_value());
  EXPECT_GE(first.periodsEnded, 2);
  EXPECT_GE(first.survival->bestWave, 1);
  for (const app::ClientReport& client : report.clients) {
    SCOPED_TRACE(client.name);
    EXPECT_EQ(client.mode, "ZombieSurvival");
    EXPECT_EQ(client.periodsEnded, first.periodsEnded);
    for (size_t k = 0; k < client.periodEnds.size() && k < first.periodEnds.size(); ++k) {
      EXPECT_NEAR(client.periodEnds[k], first.periodEnds[k], 0.5);
    }
    ASSERT_TRUE(client.survival.has_value());
    EXPECT_EQ(client.survival->wave, first.survival->wave);
    EXPECT_EQ(client.survival->zombiesKilled, first.survival->zombiesKilled);
    EXPECT_EQ(client.survival->bestWave, first.survival->bestWave);
    EXPECT_EQ(client.ModeCounters(), first.ModeCounters());
    ASSERT_TRUE(client.pickups.has_value());
    EXPECT_GT(client.pickups->laid, 0);
    EXPECT_GE(client.pickups->taken, 0);
    EXPECT_LE(client.pickups->taken, client.pickups->laid);
    EXPECT_EQ(client.pickups, first.pickups) << "every client lays and removes the same pickups";
  }
  EXPECT_GT(first.pickups->taken, 0) << "the bots take bonuses";
  const nlohmann::json json = nlohmann::json::parse(app::ReportJson(report));
  EXPECT_EQ(json["clients"][2]["survival"]["wave"], first.survival->wave);
  EXPECT_EQ(json["clients"][2]["pickups"]["taken"], report.clients[2].pickups->taken);
}

// Four bots shoot the zombies on Dungeons: in 120 s, where the waves' time limit alone would bring the
// second wave only, the kills clear wave after wave, and every client counts the same.
TEST(ZombieSurvivalSimulation, TheBotsShootTheZombiesAndTheKillsBringTheNextWaves) {
  app::SimOptions options;
  options.mode = core::GameMode::ZombieSurvival;
  options.map = data::MapID::Dungeons;
  options.players = 4;
  options.seconds = 120;
  const app::SimReport report = app::MatchSimulation(options).Run();

  ASSERT_EQ(report.clients.size(), 4u);
  ASSERT_TRUE(report.clients.front().survival.has_value());
  const app::ClientReport::Survival& first = *report.clients.front().survival;
  EXPECT_GE(first.wave, 3);
  int clearedWaves = 0;
  for (int wave = 1; wave < first.wave; ++wave) clearedWaves += companions::ZombieManager::WaveCount(wave);
  EXPECT_GE(first.zombiesKilled, clearedWaves);
  for (const app::ClientReport& client : report.clients) {
    SCOPED_TRACE(client.name);
    ASSERT_TRUE(client.survival.has_value());
    EXPECT_EQ(client.survival->wave, first.wave);
    EXPECT_EQ(client.survival->zombiesKilled, first.zombiesKilled);
    EXPECT_GT(client.bot.bursts, 0);
  }
}

// Two bots through 30 s survival periods, watched in each one's game window: while a wave runs the
// wave text names it; at a period's end the survival window shows the wave reached and the profile's
// best, and grants the wave's coins once; the bot's play again closes it and the next period begins.
TEST(ZombieSurvivalSimulation, TheGameWindowShowsTheWaveAndTheSurvivalEnd) {
  app::SimOptions options;
  options.mode = core::GameMode::ZombieSurvival;
  options.map = data::MapID::Dungeons;
  options.players = 2;
  options.period = 30;
  app::MatchSimulation sim(options);
  struct Seen {
    int waveFrames = 0, ends = 0, closes = 0;
    bool shown = false;
    int balance = 0;
  };
  std::vector<Seen> seen(sim.Size());
  while (sim.Now() < 100) {
    sim.Step();
    for (size_t i = 0; i < sim.Size(); ++i) {
      engine::World& world = sim.Client(i).world();
      const hud::GameWindow* window = hud::GameWindow::instance(world);
      const companions::ZombieManager* waves = companions::ZombieManager::instance(world);
      if (!window || !waves) continue;
      ASSERT_NE(window->waveLabel, nullptr);
      ASSERT_NE(window->survivalEndPanel, nullptr);
      Seen& client = seen[i];
      const int balance = data::LocalStore::currencyBalance(world);
      if (waves->isPeriodRunning && waves->currentWave > 0) {
        EXPECT_TRUE(window->waveLabel->gameObject().activeSelf());
        EXPECT_EQ(window->waveLabel->text, "Wave " + std::to_string(waves->currentWave));
        ++client.waveFrames;
      }
      const hud::SurvivalEndWindow& end = *window->survivalEndPanel;
      const bool shown = end.gameObject().activeSelf();
      if (shown && !client.shown) {
        ++client.ends;
        EXPECT_FALSE(waves->isPeriodRunning);
        EXPECT_FALSE(window->waveLabel->gameObject().activeSelf());
        EXPECT_EQ(end.currentScoreText->text, std::to_string(waves->currentWave));
        EXPECT_EQ(end.bestScoreText->text, std::to_string(companions::ZombieManager::BestScore(world)));
        EXPECT_EQ(balance - client.balance, waves->currentWave * hud::SurvivalEndWindow::WAVE_COINS);
      }
      if (!shown && client.shown) ++client.closes;
      client.shown = shown;
      client.balance = balance;
    }
  }
  for (const Seen& client : seen) {
    EXPECT_GT(client.waveFrames, 0);
    EXPECT_GE(client.ends, 2);
    EXPECT_GE(client.closes, 1);
  }
}

}  // namespace
