/*
 * Runs survival periods as a small state machine on the master client, while every client mirrors
 * the wave, the kills and the start time. The master's Update compares network time with its
 * timers, starts or ends periods and waves, and sends each change as a remote call. The handlers
 * of those calls update the mirrored state, tell the game window, store the best wave and play the
 * end of the period locally. The timers are not sent, so a client that becomes master sets its own
 * before it goes on.
 */
#include "companions/ZombieManager.h"

#include <algorithm>
#include <functional>

#include "character/CharacterMotor.h"
#include "companions/BotController.h"
#include "core/GameMode.h"
#include "core/IGameWindow.h"
#include "core/NetPacking.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace companions {

namespace {

// Whole numbers up to 2^24 pass through float exactly, far beyond what a short can hold.
int16_t ToShort(int value) {
  return core::NetPacking::ToShort(static_cast<float>(value));
}

}  // namespace

ZombieManager* ZombieManager::instance(engine::World& world) {
  return world.Singleton<ZombieManager>();
}

int ZombieManager::BestScore(engine::World& world) {
  return world.Get<engine::KeyValueStore>().GetInt(data::StoreKeys::SURVIVAL_SCORE);
}

// Wave 1 brings 4, wave 3 brings 8, and wave 14 reaches 4 + 2 * 13 = 30, the most that may live at
// once.
int ZombieManager::WaveCount(int wave) {
  return wave < 1 ? 0 : FIRST_WAVE_COUNT + COUNT_PER_WAVE * (wave - 1);
}

// With three kinds, waves 1 and 2 use one, waves 3 and 4 two, and wave 5 onwards three. An empty
// list still gives 1, which keeps the clamp's bounds in order and lets StartWave take a remainder
// by the result.
int ZombieManager::KindsInWave(int wave, int kinds) {
  return std::clamp(1 + (wave - 1) / WAVES_PER_NEW_KIND, 1, std::max(kinds, 1));
}

void ZombieManager::Awake() {
  if (!world().RegisterSingleton<ZombieManager>(*this)) {
    world().logger().Write(engine::LogLevel::Warning, "ZombieManager on \"" + gameObject().name() +
                                                          "\": another one runs the waves of this world");
  }
  view_ = GetComponent<service::NetViewComponent>();
  if (!view_) {
    world().logger().Write(engine::LogLevel::Error, "ZombieManager has no NetView: no waves come");
    return;
  }
  // The parameter types must match, in order, what SendWave and FinishPeriod pass, which is why
  // those narrow their counts with ToShort first.
  view_->On("WaveChangedR", core::RpcFrom::MasterClient,
            std::function<void(int16_t, int16_t, double)>(
                [this](int16_t wave, int16_t killed, double start) { OnWaveChanged(wave, killed, start); }));
  view_->On("SurvivalFinishedR", core::RpcFrom::MasterClient,
            std::function<void(int16_t, int16_t)>(
                [this](int16_t wave, int16_t killed) { OnSurvivalFinished(wave, killed); }));
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  // The event reaches each client, but only the one that is now master resets the timers.
  masterSwitched_ = client.MasterClientSwitched.Subscribe([this](int32_t) {
    if (IsMaster()) TakeOver();
  });
  playerEntered_ = client.PlayerEntered.Subscribe([this](const service::PlayerInfo& player) {
    if (IsActive() && IsMaster()) SendWave(player.actor);
  });
}

// Both handlers capture this, so their subscriptions must not outlive the component.
void ZombieManager::OnDestroy() {
  masterSwitched_ = {};
  playerEntered_ = {};
}

// view_ stays null when Awake found no view, so this test also keeps Update and the kill count
// idle in that case.
bool ZombieManager::IsActive() const {
  return view_ && net::MultiplayerController::gameType(world()) == core::GameMode::ZombieSurvival;
}

bool ZombieManager::IsMaster() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  return client && client->IsMasterClient();
}

// Network time rather than local time, so that a periodStart sent by one master can be compared
// with the clock of the next.
double ZombieManager::Now() const {
  return world().Get<service::NetworkClient>().Time();
}

// ---- The master's waves ----

void ZombieManager::Update() {
  if (!IsActive() || !IsMaster()) return;
  const match::GameController* match = match::GameController::instance(world());
  if (!match) return;
  const double now = Now();
  if (!isPeriodRunning) {
    if (now >= nextPeriodAt_ && AnyoneFighting()) StartPeriod();
    return;
  }
  const double duration = match::GameController::gameConfigData(world()).levelDuration;
  // The end of the period is tested before the waves, so no new wave starts in the frame that
  // finishes it.
  if (EveryFighterDead() || now - periodStart >= duration) {
    FinishPeriod();
    return;
  }
  // Wave 0 is excluded because no zombies live then, and the first wave would come after 4 seconds
  // instead of 5. The minimum only ever brings the next wave forward: for a wave started at 100
  // and due to give way at 160, clearing it at 130 gives 134, while clearing it at 158 leaves 160.
  if (currentWave > 0 && !waveCleared_ && AliveZombies(true) == 0) {
    waveCleared_ = true;
    nextWaveAt_ = std::min(nextWaveAt_, now + BREAK_AFTER_WAVE);
  }
  if (now >= nextWaveAt_) StartWave(currentWave + 1);
}

int ZombieManager::AliveZombies(bool currentWaveOnly) const {
  int alive = 0;
  for (const BotController* bot : world().FindObjectsOfType<BotController>()) {
    const service::NetViewComponent* view = bot->netView();
    // Only scene objects with spawn data count, since StartWave puts the wave number there; bots
    // spawned by players never hold up a wave or use up its room.
    if (!bot->IsAlive() || !view || !view->IsSceneObject() || view->SpawnData().empty()) continue;
    if (!currentWaveOnly || view->SpawnData()[0] == core::NetPacking::ToByte(currentWave)) ++alive;
  }
  return alive;
}

// Relies on the caller having checked that the match controller exists, as Update does;
// EveryFighterDead does the same.
bool ZombieManager::AnyoneFighting() const {
  const match::GameController* match = match::GameController::instance(world());
  for (const character::CharacterMotor* character : match->AllPlayers()) {
    if (character->IsAlive() && !character->isPaused) return true;
  }
  return false;
}

bool ZombieManager::EveryFighterDead() const {
  const match::GameController* match = match::GameController::instance(world());
  bool anyFighter = false;
  for (const character::CharacterMotor* character : match->AllPlayers()) {
    if (character->isPaused) continue;
    if (character->IsAlive()) return false;
    anyFighter = true;
  }
  // With nobody in the fight, because all are parked or the room has no characters, the answer is
  // false, so the period runs on until its time is up.
  return anyFighter;
}

void ZombieManager::StartPeriod() {
  isPeriodRunning = true;
  currentWave = 0;
  zombiesKilled = 0;
  periodStart = Now();
  nextWaveAt_ = periodStart + FIRST_WAVE_DELAY;
  waveCleared_ = false;
  // Announces wave 0, which is how the other clients learn that a period has begun and when.
  SendWave(0);
}

void ZombieManager::StartWave(int wave) {
  currentWave = wave;
  waveCleared_ = false;
  nextWaveAt_ = Now() + WAVE_TIME_LIMIT;
  const match::ArenaScript* arena = match::ArenaScript::instance(world());
  const bool canSpawn = arena && !arena->ZombieSpawnPoints.empty() && !zombieTemplates.empty();
  if (!canSpawn) {
    world().logger().Write(
        engine::LogLevel::Warning,
        "zombie wave " + std::to_string(wave) + ": the map has no zombie points or no zombie kinds");
  }
  // The room left counts the living zombies of all waves: wave 5 asks for 12, but with 22 still
  // alive only 30 - 22 = 8 come. A result of zero or less simply skips the loop.
  const int count = canSpawn ? std::min(WaveCount(wave), MAX_ALIVE - AliveZombies(false)) : 0;
  const int kinds = KindsInWave(wave, static_cast<int>(zombieTemplates.size()));
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  for (int i = 0; i < count; ++i) {
    // nextPoint_ carries on from wave to wave: with three points, the four zombies of wave 1 take
    // points 0, 1, 2, 0, and wave 2 begins at point 1.
    const engine::Transform* point = arena->ZombieSpawnPoints[nextPoint_++ % arena->ZombieSpawnPoints.size()];
    client.InstantiateSceneObject(zombieTemplates[static_cast<size_t>(i % kinds)], point->position(),
                                  point->rotation(), 0, {core::NetPacking::ToByte(wave)});
  }
  SendWave(0);
}

void ZombieManager::FinishPeriod() {
  // isPeriodRunning is not cleared here; OnSurvivalFinished does that, on the master as on the
  // other clients.
  view_->RPC("SurvivalFinishedR", core::RpcTarget::All, ToShort(currentWave), ToShort(zombiesKilled));
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  for (BotController* bot : world().FindObjectsOfType<BotController>()) {
    service::NetViewComponent* view = bot->netView();
    // Bots that players spawned are no scene objects and stay.
    if (view && view->IsSceneObject() && view->IsOwnedLocally()) client.Destroy(*view);
  }
  nextPeriodAt_ = Now() + PERIOD_BREAK;
}

void ZombieManager::SendWave(int actor) {
  if (actor > 0) {
    view_->RPCToPlayer("WaveChangedR", actor, ToShort(currentWave), ToShort(zombiesKilled), periodStart);
  } else {
    view_->RPC("WaveChangedR", core::RpcTarget::All, ToShort(currentWave), ToShort(zombiesKilled),
               periodStart);
  }
}

// The wave and kills are already mirrored here, but the timers are not, so both start afresh from
// now. Clearing waveCleared_ lets Update notice again that the current wave is dead and shorten
// the wait to BREAK_AFTER_WAVE.
void ZombieManager::TakeOver() {
  const double now = Now();
  nextWaveAt_ = now + WAVE_TIME_LIMIT;
  nextPeriodAt_ = now + PERIOD_BREAK;
  waveCleared_ = false;
}

// ---- Every client ----

void ZombieManager::OnBotDied(BotController& bot) {
  const service::NetViewComponent* view = bot.netView();
  // Each client counts for itself between messages; the next WaveChangedR overwrites the count
  // with the master's.
  if (IsActive() && isPeriodRunning && view && view->IsSceneObject()) ++zombiesKilled;
}

void ZombieManager::OnWaveChanged(int16_t wave, int16_t killed, double start) {
  isPeriodRunning = true;
  currentWave = std::max<int>(wave, 0);
  zombiesKilled = std::max<int>(killed, 0);
  periodStart = start;
  // The state above is taken over even for a wave already announced, so a repeated message
  // corrects the numbers without showing the wave twice. Outside a period announcedWave_ is -1, so
  // wave 0 is announced too.
  if (currentWave == announcedWave_) return;
  announcedWave_ = currentWave;
  if (auto* window = world().Singleton<core::IGameWindow>()) window->ShowSurvivalWave(currentWave);
  WaveChanged.Invoke(currentWave);
}

void ZombieManager::OnSurvivalFinished(int16_t wave, int16_t killed) {
  // A repeated finish, or one for a period this client never heard of, stops here, so the record
  // and the end routine are handled once per period.
  if (!isPeriodRunning) return;
  isPeriodRunning = false;
  announcedWave_ = -1;
  currentWave = std::max<int>(wave, 0);
  zombiesKilled = std::max<int>(killed, 0);
  engine::KeyValueStore& profile = world().Get<engine::KeyValueStore>();
  // The record is stored before the window below reads BestScore, so a new best already shows
  // there. An equal wave writes nothing.
  if (currentWave > BestScore(world())) {
    profile.SetInt(data::StoreKeys::SURVIVAL_SCORE, currentWave);
    profile.Save();
  }
  SurvivalFinished.Invoke(currentWave, zombiesKilled);
  StartRoutine(EndPeriodHere());
  if (auto* window = world().Singleton<core::IGameWindow>()) {
    window->ShowSurvivalEnd(currentWave, zombiesKilled, BestScore(world()));
  }
}

// What the match clock does at a period's end, here for a survival period: the news, the final table,
// our player paused, and its reset a moment later. A member routine: clang (14, with the sanitizers)
// cannot assemble a free one.
engine::Routine ZombieManager::EndPeriodHere() {
  engine::World& world = this->world();
  match::GameController::MatchFinidhed(world).Invoke();
  if (auto* window = world.Singleton<core::IGameWindow>()) window->OnMatchFinished();
  match::GameController* match = match::GameController::instance(world);
  if (character::CharacterMotor* our = match ? match->OurPlayer.Get() : nullptr) our->EnterPauseMode();
  co_await engine::Seconds(match::GameController::MATCH_FINISHED_DELAY);
  // The match or our player may have gone during the wait, so both are looked up again instead of
  // keeping pointers across it.
  match = match::GameController::instance(world);
  if (character::CharacterMotor* our = match ? match->OurPlayer.Get() : nullptr) our->ResetOnPlayAgain();
}

}  // namespace companions
