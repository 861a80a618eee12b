#include "match/GameController.h"

#include "match/GameControllerState.h"

namespace match {

namespace {

GameControllerState& State(engine::World& world) {
  return world.Get<GameControllerState>();
}

}  // namespace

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

void GameController::Awake() {
  world().RegisterSingleton<GameController>(*this);
}
void GameController::Start() {}
void GameController::Update() {}
void GameController::OnDestroy() {}
void GameController::OnCompletlyConnected() {}
void GameController::OnPlayerConnected(character::CharacterMotor&) {}
void GameController::OnOtherPlayerDisconnected(character::CharacterMotor&) {}
void GameController::OnPlayerKilled(character::CharacterMotor&) {}
void GameController::AddTeamScore(int, core::TeamID) {}
void GameController::ResetTeamScore() {}
void GameController::SyncTeamScore() {}
void GameController::OnClickPlayAgain() {}
void GameController::GoToMainMenu() {}
void GameController::StartBattleRoyaleGame() {}
std::vector<character::CharacterMotor*> GameController::AllPlayers() const {
  return {};
}
std::vector<character::CharacterMotor*> GameController::AllPlayersNotDublicated() const {
  return {};
}
engine::Color GameController::GetTeamColor(core::TeamID) const {
  return engine::Color::White();
}
bool GameController::IsTeamMate(core::TeamID) const {
  return false;
}

}  // namespace match
