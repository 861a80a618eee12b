/*
 * Runs a match scene from the first reading of the network clock to the return to the menu. One
 * chain of routines publishes and reads the room's start time, another spawns the local character
 * after the team is joined, and both poll the network time first. Update then derives the current
 * period from the shared start time, so the end of a period needs no message. Scores and battle
 * royale results travel as remote calls whose handlers change the local state, while the events
 * and the configuration sit in a per-world state object that does not depend on a live controller.
 */
#include "match/GameController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <system_error>

#include "character/CharacterMotor.h"
#include "character/PlayerClothingManager.h"
#include "core/IGameWindow.h"
#include "data/DataModel.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/templates/Templates.h"
#include "match/ArenaScript.h"
#include "match/GameControllerState.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "weapons/PlayerWeaponManager.h"

namespace match {

namespace {

// The static accessors below share this one lookup, so they work without a controller in the
// world; a reference they return belongs to the world's state.
GameControllerState& State(engine::World& world) {
  return world.Get<GameControllerState>();
}

// Clamps instead of truncating: a score of 40000 is sent as 32767 rather than wrapping to a
// negative number.
int16_t ToShort(int value) {
  return static_cast<int16_t>(std::clamp(value, static_cast<int>(std::numeric_limits<int16_t>::min()),
                                         static_cast<int>(std::numeric_limits<int16_t>::max())));
}

// Adds in 64 bits because overflow of a signed int is undefined, then clamps the sum to the int
// range.
int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Shortest decimal text with a point that reads back as the same value.
std::string FormatTime(double seconds) {
  char buffer[64];
  // to_chars ignores the locale, so the decimal separator is a point on every machine, and it
  // writes no terminating zero, which is why the string is built from the end pointer.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

// The whole text must be one finite number: "12.5" gives 12.5, while "12.5s", "inf", an empty
// text, a property of another type or a missing one gives nullopt.
std::optional<double> ParseTime(const service::Value* value) {
  const std::string* text = value ? value->As<std::string>() : nullptr;
  if (!text) return std::nullopt;
  double seconds = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seconds);
  if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(seconds))
    return std::nullopt;
  return seconds;
}

// How the battle royale's result names a team that won.
std::string TeamWinnerName(core::TeamID team) {
  return team == core::TeamID::TeamA ? "Team A" : team == core::TeamID::TeamB ? "Team B" : std::string();
}

// A character without a view gets id 0, which spares the callers a null check.
int ViewIdOf(const character::CharacterMotor& character) {
  const core::NetView* view = character.netView();
  return view ? view->ViewId() : 0;
}

}  // namespace

core::GameMode GameConfigData::gameMode(engine::World& world) const {
  return net::MultiplayerController::gameType(world);
}

GameController* GameController::instance(engine::World& world) {
  return world.Singleton<GameController>();
}
GameConfigData& GameController::gameConfigData(engine::World& world) {
  return State(world).gameConfigData;
}
float& GameController::globalScaleKoeff(engine::World& world) {
  return State(world).globalScaleKoeff;
}
bool GameController::isMobile(engine::World& world) {
  return State(world).isMobile;
}

core::Event<character::CharacterMotor&>& GameController::PlayerJoined(engine::World& world) {
  return State(world).PlayerJoined;
}
core::Event<character::CharacterMotor&>& GameController::PlayerDisconnected(engine::World& world) {
  return State(world).PlayerDisconnected;
}
core::Event<character::CharacterMotor&>& GameController::OurPlayerCreated(engine::World& world) {
  return State(world).OurPlayerCreated;
}
core::Event<character::CharacterMotor&>& GameController::PlayerKilled(engine::World& world) {
  return State(world).PlayerKilled;
}
core::Event<>& GameController::OurPlayerKilled(engine::World& world) {
  return State(world).OurPlayerKilled;
}
core::Event<>& GameController::PlayerMakeKill(engine::World& world) {
  return State(world).PlayerMakeKill;
}
core::Event<>& GameController::PlayerMakeKillAssist(engine::World& world) {
  return State(world).PlayerMakeKillAssist;
}
core::Event<>& GameController::ContinueMatch(engine::World& world) {
  return State(world).ContinueMatch;
}
MatchTimeEnded& GameController::MatchFinidhed(engine::World& world) {
  return State(world).MatchFinidhed;
}
core::Event<const std::string&>& GameController::BattleRoyaleFinished(engine::World& world) {
  return State(world).BattleRoyaleFinished;
}

GameController::GameController() = default;

// ---- Lifecycle ----

void GameController::Awake() {
  // The registrations are chained, so a refused one skips the rest, and only a controller that
  // holds all three listens for the team join. A duplicate therefore never starts creating a
  // character through that event.
  if (world().RegisterSingleton<GameController>(*this) &&
      world().RegisterSingleton<character::IMatch>(*this) &&
      world().RegisterSingleton<weapons::IWeaponsMatch>(*this)) {
    joinedToTeam_ =
        net::MultiplayerController::JoinedToTeam(world()).Subscribe([this] { OnCompletlyConnected(); });
  } else {
    world().logger().Write(engine::LogLevel::Warning, "GameController on \"" + gameObject().name() +
                                                          "\": another controller is live in this world");
  }
  State(world()).isMobile = world().Setting(IS_MOBILE_SETTING) == "1";
  view_ = GetComponent<service::NetViewComponent>();
  if (view_) {
    // Accepted from anybody because AddTeamScore sends from whichever client calls it, without a
    // master check. The two battle royale calls below are sent by the master alone and are
    // accepted only from it.
    view_->On("SyncTeamScoreR", core::RpcFrom::Anybody,
              std::function<void(int16_t, int16_t)>([this](int16_t a, int16_t b) { OnSyncTeamScore(a, b); }));
    view_->On("BattleRoyaleFinishedR", core::RpcFrom::MasterClient,
              std::function<void(std::string)>(
                  [this](std::string winnerName) { OnBattleRoyaleFinished(winnerName); }));
    view_->On("StartBattleRoyaleR", core::RpcFrom::MasterClient,
              std::function<void()>([this] { OnStartBattleRoyale(); }));
  } else {
    world().logger().Write(engine::LogLevel::Error, "GameController on \"" + gameObject().name() +
                                                        "\" has no NetView: it sends nothing");
  }
  // The new master sends the scores it holds to everyone, then repeats the survivor check, which
  // returns at once on other clients and so decided nothing here before the switch.
  masterSwitched_ = world().Get<service::NetworkClient>().MasterClientSwitched.Subscribe([this](int32_t) {
    if (IsMasterClient()) SyncTeamScore();
    // The master who left may have been the last one standing but one.
    CheckBattleRoyaleAlives(nullptr);
  });
  RebuildSavedGame();
}

void GameController::Start() {
  StartRoutine(StartUp());
}

void GameController::Update() {
  CheckMatchEndTime();
}

void GameController::OnDestroy() {
  // The configuration outlives this scene, so the layout is emptied here; otherwise the next match
  // scene would spawn the same objects again in Awake.
  State(world()).gameConfigData.savedGame.items.clear();
  if (net::MultiplayerController* connection = net::MultiplayerController::instance(world())) {
    connection->OnGameSceneLeave();
  }
}

// Spawns each saved item as a network object at its stored place. An item whose template name is
// empty or unknown is skipped and the others still appear.
void GameController::RebuildSavedGame() {
  auto& items = State(world()).gameConfigData.savedGame.items;
  if (items.empty()) return;
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  engine::Templates& templates = world().Get<engine::Templates>();
  for (const SavedGameItem& item : items) {
    if (item._templateName.empty() || !templates.Exists(item._templateName)) continue;
    client.Instantiate(item._templateName, item.pos, engine::Quat::Euler(item.rot), 0);
  }
}

// Clears the scores, and one frame later opens the team panel and goes on to the clock. Without a
// window the clock is started all the same.
engine::Routine GameController::StartUp() {
  teamScores = {};
  co_await engine::NextFrame();
  if (auto* window = world().Singleton<core::IGameWindow>()) window->ShowTeamJoiningPanel();
  StartRoutine(WaitForStartTime());
}

// A client that is the master at this point writes the current network time into the room; then
// every client, the master included, takes its start from the room property. Sharing that one
// value is what makes the periods end together on all of them.
engine::Routine GameController::WaitForStartTime() {
  while (NetworkTime() < 0.0001) co_await engine::NextFrame();
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  if (IsMasterClient()) {
    service::PropertyTable startTime;
    startTime.Set(net::MultiplayerController::START_TIME_KEY, FormatTime(NetworkTime()));
    client.SetRoomProperties(std::move(startTime));
  }
  const service::NetRoom* room = client.CurrentRoom();
  const std::optional<double> start =
      ParseTime(room ? room->properties.Find(net::MultiplayerController::START_TIME_KEY) : nullptr);
  // Without a readable start time isJoinedRoom stays false, and CheckMatchEndTime keeps returning
  // early instead of counting periods from a start of 0.
  if (!start) {
    world().logger().Write(engine::LogLevel::Warning,
                           "the room has no start time \"st\": the match clock does not run");
    co_return;
  }
  gameStartTime = *start;
  isJoinedRoom = true;
}

// ---- Helpers ----

core::GameMode GameController::Mode() const {
  return net::MultiplayerController::gameType(world());
}

bool GameController::IsMasterClient() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  return client && client->IsMasterClient();
}

// Reads 0 without a client, which keeps both waiting loops, here for the start time and for the
// character, running until there is one.
double GameController::NetworkTime() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  return client ? client->Time() : 0;
}

// ---- The local character ----

void GameController::OnCompletlyConnected() {
  StartRoutine(CreatePlayerWhenClockRuns());
}

engine::Routine GameController::CreatePlayerWhenClockRuns() {
  while (NetworkTime() < 1.0) co_await engine::NextFrame();
  // The join event can arrive again while an earlier routine is still waiting. Whichever routine
  // resumes second finds the character in place and stops, so the client does not get two.
  if (OurPlayer) co_return;
  CreateOurPlayer();
  if (auto* window = world().Singleton<core::IGameWindow>()) window->HideConnectionPanel();
}

// Chooses the spawn point by mode, then the template and the look from the profile, and spawns the
// character over the network. Each early return leaves OurPlayer empty, so a later join event may
// try again.
void GameController::CreateOurPlayer() {
  ArenaScript* arena = ArenaScript::instance(world());
  if (!arena) {
    world().logger().Write(engine::LogLevel::Error, "no arena in the match scene: no character is created");
    return;
  }
  const net::MultiplayerController* connection = net::MultiplayerController::instance(world());
  const core::TeamID team = connection ? connection->playerSelectedTeamID : core::TeamID::None;
  engine::Transform* point = nullptr;
  switch (Mode()) {
    case core::GameMode::TeamFight:
    case core::GameMode::CaptureFlag:
      point = arena->GetTeamRespawnPoint(team);
      break;
    // Both battle royale modes begin in a lobby; OnStartBattleRoyale moves the character onto the
    // map later.
    case core::GameMode::BattleRoyalePvP:
      point = arena->GetBattleRoyalePvPLobbyPoint();
      break;
    case core::GameMode::BattleRoyaleTeams:
      point = arena->GetBattleRoyaleTeamsLobbyPoint(team);
      break;
    default:
      point = arena->GetRandomRespawnPoint();
      break;
  }
  if (!point) {
    world().logger().Write(engine::LogLevel::Error, "the arena has no spawn point for this mode");
    return;
  }

  data::StorageController* profile = data::StorageController::instance(world());
  std::string templateName = profile ? profile->SelectedPlayer() : std::string();
  // Reached when there is no profile or it names no player: the catalogue then supplies the name
  // of its fallback object, if it has one.
  if (templateName.empty()) {
    const data::DataModel* catalog = data::DataModel::instance(world());
    const engine::GameObject* first = catalog ? catalog->GetPlayerId("") : nullptr;
    if (first) templateName = first->name();
  }
  // Team, then the hat, eyes, beak and shoes indices of the profile's look.
  const auto look = character::PlayerClothingManager::SelectedLookIndices(world());
  std::vector<uint8_t> spawnData = {static_cast<uint8_t>(team), look[0], look[1], look[2], look[3]};

  service::NetworkClient& client = world().Get<service::NetworkClient>();
  engine::GameObject* spawned =
      client.Instantiate(templateName, point->position(), point->rotation(), 0, std::move(spawnData));
  if (!spawned) return;
  character::CharacterMotor* motor = spawned->GetComponent<character::CharacterMotor>();
  if (!motor) {
    world().logger().Write(engine::LogLevel::Error, "template " + templateName + " has no CharacterMotor");
    return;
  }
  // Set before the event is raised, so that listeners of OurPlayerCreated, and anything they call,
  // already find the character through the controller.
  OurPlayer = motor;
  if (profile) client.SetNickname(profile->PlayerName());
  spawned->SetName(std::string(OUR_PLAYER_OBJECT_NAME));
  State(world()).OurPlayerCreated.Invoke(*motor);
}

// ---- Characters ----

void GameController::OnPlayerConnected(character::CharacterMotor& character) {
  State(world()).PlayerJoined.Invoke(character);
  Players.emplace_back(&character);
  if (character::CharacterMotor* our = OurPlayer.Get()) our->OnNewPlayerJoined(character);
  // Score calls are not buffered, so a newcomer would keep 0:0 until the next change; the master
  // therefore sends the current totals to everyone on each arrival.
  if (IsMasterClient()) SyncTeamScore();
}

// The survivor check runs while the character is still listed in Players and may still be alive,
// so it is passed along as the one to leave out. A character that never announced itself is not
// found in the list, and nothing is erased.
void GameController::OnOtherPlayerDisconnected(character::CharacterMotor& character) {
  State(world()).PlayerDisconnected.Invoke(character);
  // A player who leaves the battle counts as dead.
  CheckBattleRoyaleAlives(&character);
  auto it =
      std::find_if(Players.begin(), Players.end(),
                   [&](const engine::Ref<character::CharacterMotor>& p) { return p.Get() == &character; });
  if (it != Players.end()) Players.erase(it);
}

std::vector<character::CharacterMotor*> GameController::AllPlayers() const {
  std::vector<character::CharacterMotor*> all;
  for (const auto& player : Players) {
    if (player) all.push_back(player.Get());
  }
  if (OurPlayer) all.push_back(OurPlayer.Get());
  return all;
}

// Compares owners rather than pointers, so the doubled local character and a second character of
// the same player both fall away. For owners 1, 2, 1 the third insert reports a known owner and
// only the first two characters are kept.
std::vector<character::CharacterMotor*> GameController::AllPlayersNotDublicated() const {
  std::vector<character::CharacterMotor*> unique;
  std::set<int> owners;
  for (character::CharacterMotor* player : AllPlayers()) {
    const core::NetView* view = player->netView();
    if (!view || view->OwnerActor() <= 0) continue;
    if (owners.insert(view->OwnerActor()).second) unique.push_back(player);
  }
  return unique;
}

// The duplicates must go because CheckBattleRoyaleAlives takes a size of 1 as a win. The local
// character is normally listed twice, and counted twice a lone survivor would give 2 and the match
// would go on.
std::vector<character::CharacterMotor*> GameController::Survivors(
    const character::CharacterMotor* leaving) const {
  std::vector<character::CharacterMotor*> alive;
  for (character::CharacterMotor* player : AllPlayers()) {
    if (player != leaving && player->IsAlive() &&
        std::find(alive.begin(), alive.end(), player) == alive.end())
      alive.push_back(player);
  }
  return alive;
}

// Compares with the team selected in the connection layer, not with the character's, so it can
// answer before the character exists. Without a connection every team gets the other-team colour,
// and without a catalogue the answer is white.
engine::Color GameController::GetTeamColor(core::TeamID team) const {
  if (Mode() == core::GameMode::Sandbox) return engine::Color::White();
  const data::DataModel* catalog = data::DataModel::instance(world());
  if (!catalog) return engine::Color::White();
  const net::MultiplayerController* connection = net::MultiplayerController::instance(world());
  const bool ownTeam = team != core::TeamID::None && connection && team == connection->playerSelectedTeamID;
  return ownTeam ? catalog->teamA_Color : catalog->teamB_Color;
}

float GameController::GlobalScale() const {
  return globalScaleKoeff(world());
}

// Null without an arena, as in the two lookups below, so callers have to check the result.
engine::Transform* GameController::HiddenPoint() const {
  const ArenaScript* arena = ArenaScript::instance(world());
  return arena ? arena->HiddenPoint : nullptr;
}

engine::Transform* GameController::TeamRespawnPoint(core::TeamID team) const {
  ArenaScript* arena = ArenaScript::instance(world());
  return arena ? arena->GetTeamRespawnPoint(team) : nullptr;
}

engine::Transform* GameController::RespawnPoint(core::TeamID team) const {
  ArenaScript* arena = ArenaScript::instance(world());
  if (!arena) return nullptr;
  const core::GameMode mode = Mode();
  return mode == core::GameMode::TeamFight || mode == core::GameMode::CaptureFlag
             ? arena->GetTeamRespawnPoint(team)
             : arena->GetRandomRespawnPoint();
}

weapons::PlayerWeaponManager* GameController::LocalWeaponManager() const {
  const character::CharacterMotor* our = OurPlayer.Get();
  return our ? our->GetComponent<weapons::PlayerWeaponManager>() : nullptr;
}

bool GameController::IsTeamMate(core::TeamID team) const {
  const character::CharacterMotor* our = OurPlayer.Get();
  return our && team != core::TeamID::None && team == our->myTeam;
}

// ---- Kill credit ----

void GameController::OnPlayerKilled(character::CharacterMotor& character) {
  // The event and the survivor check come first because they are also needed on a client without a
  // character of its own. The cases after them exclude each other: own death, then kill, then
  // assist, so one death brings the local player 10 points or 3, never both.
  GameControllerState& state = State(world());
  state.PlayerKilled.Invoke(character);
  CheckBattleRoyaleAlives(nullptr);
  character::CharacterMotor* our = OurPlayer.Get();
  if (!our) return;
  const int ourViewId = ViewIdOf(*our);
  if (&character == our || ViewIdOf(character) == ourViewId) {
    state.OurPlayerKilled.Invoke();
    our->HandleMyDeath();
    return;
  }
  if (character.lastKillerId == ourViewId) {
    state.PlayerMakeKill.Invoke();
    our->AddScore(KillScoreReward);
    our->HandleMakeKill();
    return;
  }
  if (character.IsThisIdKillerAssist(ourViewId)) {
    state.PlayerMakeKillAssist.Invoke();
    our->AddScore(KillAssistScoreReward);
    our->HandleMakeKillAssist();
  }
}

// ---- Team score ----

void GameController::AddTeamScore(int score, core::TeamID team) {
  if (Mode() != core::GameMode::TeamFight) return;
  // Any other team changes neither score, yet the totals are still sent. The local totals change
  // at once, before the call comes back, so further points added here in the meantime build on
  // them.
  if (team == core::TeamID::TeamB) {
    teamScores.TeamBScore = SaturatingAdd(teamScores.TeamBScore, score);
  } else if (team == core::TeamID::TeamA) {
    teamScores.TeamAScore = SaturatingAdd(teamScores.TeamAScore, score);
  }
  SyncTeamScore();
}

void GameController::ResetTeamScore() {
  if (!IsMasterClient()) return;
  teamScores = {};
  SyncTeamScore();
}

void GameController::SyncTeamScore() {
  // Without a view the scores stay local to this client.
  if (!view_) return;
  // Any client may send the scores and the last one wins, so the sender waits for its own copy in
  // the room's order like everybody else: otherwise two clients scoring at once end up apart.
  view_->RPC("SyncTeamScoreR", core::RpcTarget::AllViaServer, ToShort(teamScores.TeamAScore),
             ToShort(teamScores.TeamBScore));
}

void GameController::OnSyncTeamScore(int16_t teamAScore, int16_t teamBscore) {
  // Totals arrive rather than increments, so they replace the local ones outright and a lost or
  // repeated call does not add up to an error.
  teamScores = {teamAScore, teamBscore};
  if (auto* window = world().Singleton<core::IGameWindow>()) window->UpdateFragsCount();
}

// ---- Match clock ----

void GameController::CheckMatchEndTime() {
  const core::GameMode mode = Mode();
  // These modes have no timed periods, and before the start time is known there is nothing to
  // measure from.
  if (mode == core::GameMode::ZombieSurvival || mode == core::GameMode::BattleRoyalePvP ||
      mode == core::GameMode::BattleRoyaleTeams || !isJoinedRoom) {
    return;
  }
  const double levelDuration = State(world()).gameConfigData.levelDuration;
  const double elapsed = NetworkTime() - gameStartTime;
  // The cast drops the fraction. With periods of 220 s and 500 s elapsed, 2.27 gives index 2, and
  // the time left below is 220 - (500 - 440) = 160 s.
  matchIndex = static_cast<int>(elapsed / levelDuration);
  // The first check in this scene: a client that came in during a period ends it at the room's next
  // boundary.
  if (prevMatchIndex < 0) prevMatchIndex = matchIndex;
  TimeUntilTheEndOfLevel = levelDuration - (elapsed - levelDuration * matchIndex);
  // A boundary was crossed (one end, however many boundaries a stalled frame passed).
  if (matchIndex > prevMatchIndex) {
    // Stored before the Sandbox return, so that this mode also moves on instead of entering the
    // branch every frame. A jump from index 2 to 5 stores 5 and ends one period.
    prevMatchIndex = matchIndex;
    if (mode == core::GameMode::Sandbox) return;
    State(world()).MatchFinidhed.Invoke();
    // The routine begins with a delay, so the window is told and the character is paused before
    // the reset happens.
    StartRoutine(MatchFinishedCRT());
    OnLevelTimeFinished();
    if (character::CharacterMotor* our = OurPlayer.Get()) our->EnterPauseMode();
  }
  if (TimeUntilTheEndOfLevel < 0) TimeUntilTheEndOfLevel = 0;
}

void GameController::OnLevelTimeFinished() {
  if (auto* window = world().Singleton<core::IGameWindow>()) window->OnMatchFinished();
}

engine::Routine GameController::MatchFinishedCRT() {
  co_await engine::Seconds(MATCH_FINISHED_DELAY);
  // Mode and role are read after the delay, so a client that became the master in the meantime
  // sends the cleared scores. Each client resets only its own character.
  if (Mode() == core::GameMode::TeamFight && IsMasterClient()) {
    teamScores = {};
    SyncTeamScore();
  }
  if (character::CharacterMotor* our = OurPlayer.Get()) our->ResetOnPlayAgain();
}

// Ends the pause and resets the character before ContinueMatch is raised, so listeners find it
// back in play. Without a character the window and the listeners are still told.
void GameController::OnClickPlayAgain() {
  if (auto* window = world().Singleton<core::IGameWindow>()) window->OnContinurGame();
  if (character::CharacterMotor* our = OurPlayer.Get()) {
    our->OutFromPauseMode();
    our->ResetOnPlayAgain();
  }
  State(world()).ContinueMatch.Invoke();
}

// ---- Leaving ----

void GameController::GoToMainMenu() {
  // Leaving takes several frames and the flag is not cleared again, so a second request in that
  // time does not start a second routine.
  if (leaving_) return;
  leaving_ = true;
  StartRoutine(LeaveToMainMenu());
}

engine::Routine GameController::LeaveToMainMenu() {
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  // Destroyed while the client is still connected, with a frame before the disconnect, so that the
  // removal can still reach the other clients.
  if (character::CharacterMotor* our = OurPlayer.Get()) client.Destroy(our->gameObject());
  co_await engine::NextFrame();
  // The connection layer ends the session when there is one; otherwise the client is disconnected
  // directly, and the menu loads in both cases.
  if (net::MultiplayerController* connection = net::MultiplayerController::instance(world())) {
    connection->DisconnectFromService();
  } else {
    client.Disconnect();
  }
  co_await engine::NextFrame();
  world().LoadScene(net::MultiplayerController::MENU_SCENE);
}

// ---- Battle royale ----

void GameController::StartBattleRoyaleGame() {
  // The master does not move its own character here: the call goes to it as well, and
  // OnStartBattleRoyale does the same work on every client.
  if (IsMasterClient() && view_) view_->RPC("StartBattleRoyaleR", core::RpcTarget::All);
}

void GameController::OnStartBattleRoyale() {
  // Once: a later start (from a new master's panel) would drop everybody again mid-fight.
  if (battleRoyaleStarted_) return;
  // Set even when this client has no character or arena, because the survivor check relies on it
  // and any client may become the master later.
  battleRoyaleStarted_ = true;
  character::CharacterMotor* our = OurPlayer.Get();
  ArenaScript* arena = ArenaScript::instance(world());
  if (!our || !arena) return;
  engine::Transform* point = Mode() == core::GameMode::BattleRoyaleTeams
                                 ? arena->GetTeamRespawnPoint(our->myTeam)
                                 : arena->GetRandomRespawnPoint();
  // The offset is vertical: a spawn point at height 2 gives a drop from height 42.
  if (point) our->transform().SetPosition(point->position() + engine::Vec3(0, BATTLE_ROYALE_DROP_HEIGHT, 0));
}

// Called after each death, departure and change of master; it either returns or announces the
// result. The finished flag is set only when the call comes back, so another check before that may
// announce again, and OnBattleRoyaleFinished ignores the repeat.
void GameController::CheckBattleRoyaleAlives(const character::CharacterMotor* leaving) {
  const core::GameMode mode = Mode();
  const bool teams = mode == core::GameMode::BattleRoyaleTeams;
  if ((mode != core::GameMode::BattleRoyalePvP && !teams) || !IsMasterClient() || !view_ ||
      battleRoyaleFinished_)
    return;
  // Leaving before the start ends nothing: the others wait for the room to fill again. The teams
  // are decided only once they have dropped.
  if ((leaving || teams) && !battleRoyaleStarted_) return;
  const std::vector<character::CharacterMotor*> alive = Survivors(leaving);
  std::set<core::TeamID> aliveTeams;
  for (const character::CharacterMotor* player : alive) aliveTeams.insert(player->myTeam);
  std::string winner;
  // Three survivors all in TeamA make a set of one and the winner is "Team A"; survivors in both
  // teams make two and the fight goes on. The solo mode counts characters instead, and with nobody
  // alive both modes announce the name left empty.
  if (teams) {
    if (aliveTeams.size() > 1) return;
    if (!aliveTeams.empty()) winner = TeamWinnerName(*aliveTeams.begin());
  } else if (alive.size() == 1) {
    winner = alive.front()->playerInfo.name;
  } else if (!alive.empty()) {
    return;
  }
  // In the room's order for the master too: the end restarts its own player's counters, and that
  // news must reach the others after the end (each table keeps the counters as they were at it).
  view_->RPC("BattleRoyaleFinishedR", core::RpcTarget::AllViaServer, winner);
}

void GameController::OnBattleRoyaleFinished(const std::string& winnerName) {
  if (battleRoyaleFinished_) return;
  battleRoyaleFinished_ = true;
  GameControllerState& state = State(world());
  // Raised before the reset below, so listeners still see the counters as they stood at the end.
  state.MatchFinidhed.Invoke();
  OnLevelTimeFinished();
  if (character::CharacterMotor* our = OurPlayer.Get()) {
    our->EnterPauseMode();
    // Follows at once, unlike after a timed period, where MatchFinishedCRT waits first. The
    // winner's name goes out last, when the character is already paused and reset.
    our->ResetOnPlayAgain();
  }
  state.BattleRoyaleFinished.Invoke(winnerName);
}

}  // namespace match
