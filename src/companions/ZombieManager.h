#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace service {
class NetViewComponent;
}

namespace companions {

class BotController;

// The zombie waves of a ZombieSurvival room, on the zombie maps' placed view "ZombieManager"
// (VIEW_ID). The master client runs them; every client follows its calls. Outside ZombieSurvival it
// does nothing.
//
// A survival period:
//   * starts once a character is in the fight (alive, not parked between periods), and again no
//     sooner than PERIOD_BREAK after the last one ended, with wave 0 and no zombie killed; its first
//     wave comes FIRST_WAVE_DELAY later;
//   * wave n brings WaveCount(n) = FIRST_WAVE_COUNT + COUNT_PER_WAVE * (n - 1) zombies, as many as
//     fit under MAX_ALIVE living ones; the zombie kinds are zombieTemplates in order, a new kind
//     joining every WAVES_PER_NEW_KIND waves (KindsInWave), the wave's zombies taking the kinds in
//     turn; they appear at the arena's zombie points in turn, each carrying its wave number as spawn
//     data;
//   * the next wave starts BREAK_AFTER_WAVE after the last zombie of the current wave died, or
//     WAVE_TIME_LIMIT after the current wave started, whichever comes first (zombies left over from
//     an unfinished wave keep hunting);
//   * ends when every character still in the fight (not parked) is dead, or when the match period
//     (GameController's levelDuration) has run out since the period started. Every client then ends
//     the period as the match clock does elsewhere (MatchFinidhed, the final table, our player
//     paused; the wave reached raises the profile's best, "survival_score") and the master client
//     removes the zombies left.
// The game window (core::IGameWindow) shows each wave's number as it comes and, at a period's end, the
// survival window with the wave reached and the profile's best.
// The wave number, the kills and the period's start travel with each wave, to a newcomer too, so a
// new master client goes on where the old one was; the zombies, scene objects of the room, pass to
// it as their owner leaves.
//
// Remote calls on its view (arguments in order):
//   "WaveChangedR"(short wave, short zombiesKilled, double periodStart)   master -> All, or a newcomer
//   "SurvivalFinishedR"(short wave, short zombiesKilled)                  master -> All
class ZombieManager : public engine::Component {
 public:
  static constexpr int VIEW_ID = 7;
  static constexpr int FIRST_WAVE_COUNT = 4;
  static constexpr int COUNT_PER_WAVE = 2;
  static constexpr int WAVES_PER_NEW_KIND = 2;
  static constexpr int MAX_ALIVE = 30;
  static constexpr double FIRST_WAVE_DELAY = 5;
  static constexpr double BREAK_AFTER_WAVE = 4;
  static constexpr double WAVE_TIME_LIMIT = 60;
  static constexpr double PERIOD_BREAK = 10;

  // The world's manager, or null.
  static ZombieManager* instance(engine::World& world = engine::World::Current());
  // The best wave a period of this profile reached (the profile's "survival_score").
  static int BestScore(engine::World& world = engine::World::Current());
  static int WaveCount(int wave);
  // How many of `kinds` templates wave `wave` uses (at least one).
  static int KindsInWave(int wave, int kinds);

  // Bot templates, weakest first.
  std::vector<std::string> zombieTemplates = {"Zombie", "ZombieRunner", "ZombieBrute"};
  // 0 before the first wave of a period.
  int currentWave = 0;
  int zombiesKilled = 0;
  // A period runs (between its start and its end).
  bool isPeriodRunning = false;
  // Network time at which the current period started.
  double periodStart = 0;

  // Every client: a new wave's number (0 when a period starts).
  core::Event<int> WaveChanged;
  // Every client: a period ended at this wave with this many zombies killed.
  core::Event<int, int> SurvivalFinished;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // A bot died (every client).
  void OnBotDied(BotController& bot);

 private:
  bool IsActive() const;
  bool IsMaster() const;
  double Now() const;
  // Living wave zombies, and those of the current wave.
  int AliveZombies(bool currentWaveOnly) const;
  // Some character lives and is not parked.
  bool AnyoneFighting() const;
  bool EveryFighterDead() const;
  void StartPeriod();
  engine::Routine EndPeriodHere();
  void StartWave(int wave);
  void FinishPeriod();
  void SendWave(int actor);
  void OnWaveChanged(int16_t wave, int16_t killed, double start);
  void OnSurvivalFinished(int16_t wave, int16_t killed);
  // The new master client takes the waves over from now.
  void TakeOver();

  service::NetViewComponent* view_ = nullptr;
  // The master's timers, in network time.
  double nextWaveAt_ = 0;
  double nextPeriodAt_ = 0;
  bool waveCleared_ = false;
  // The wave WaveChanged last told of; -1 outside a period.
  int announcedWave_ = -1;
  size_t nextPoint_ = 0;
  core::Subscription masterSwitched_, playerEntered_;
};

}  // namespace companions
