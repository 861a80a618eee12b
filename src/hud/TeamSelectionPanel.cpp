/*
 * Runs the choice of the local player's team. Show starts it by mode, a routine lists the teams
 * after a short delay, and Update relists when characters change and counts down. The buttons, the
 * routine and the countdown all end in JoinTeam, where joined_ lets just the first choice through.
 * The counts made by ListTeams drive the buttons, the full markers and the automatic choice.
 */
#include "hud/TeamSelectionPanel.h"

#include <cmath>
#include <cstdio>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "data/LocalizatioManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "hud/GameWindow.h"
#include "hud/TeamJoiningPlayerRow.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetworkClient.h"

namespace hud {

namespace {

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Null when the row lacks the child or its text; TeamJoiningPlayerRow::Set skips such a part.
engine::Text* TextOf(engine::GameObject& row, std::string_view child) {
  engine::Transform* found = row.transform().Find(child);
  return found ? found->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void TeamSelectionPanel::Awake() {
  if (teamAButton) teamAClicked_ = teamAButton->onClick.Subscribe([this] { JoinTeam(core::TeamID::TeamA); });
  if (teamBButton) teamBClicked_ = teamBButton->onClick.Subscribe([this] { JoinTeam(core::TeamID::TeamB); });
  // The list follows the characters that come and go while the panel is open; the match controller
  // changes its list right after telling, so the panel lists again on its next frame.
  playerJoined_ = match::GameController::PlayerJoined(world()).Subscribe(
      [this](character::CharacterMotor&) { relist_ = listed_; });
  // Copying listed_ instead of setting true ignores changes before the first listing, which will
  // pick those characters up anyway.
  playerLeft_ = match::GameController::PlayerDisconnected(world()).Subscribe(
      [this](character::CharacterMotor&) { relist_ = listed_; });
}

void TeamSelectionPanel::Show() {
  const core::GameMode mode = net::MultiplayerController::gameType(world());
  switch (mode) {
    case core::GameMode::PvP:
      JoinTeam(core::TeamID::None);
      break;
    case core::GameMode::BattleRoyalePvP:
      SetActive(battleRoyaleWaitingPanel, true);
      JoinTeam(core::TeamID::None);
      break;
    case core::GameMode::TeamFight:
    case core::GameMode::BattleRoyaleTeams:
      if (mode == core::GameMode::BattleRoyaleTeams) SetActive(battleRoyaleWaitingPanel, true);
      gameObject().SetActive(true);
      StartRoutine(ShowTeamChoice());
      break;
    default:
      // The panel acts only if the scene shows it: its countdown and its buttons, which balance the
      // teams as they are listed.
      if (gameObject().activeInHierarchy()) StartRoutine(ShowTeamChoice());
      break;
  }
}

engine::Routine TeamSelectionPanel::ShowTeamChoice() {
  SetActive(teamAFullMarker, false);
  SetActive(teamBFullMarker, false);
  SetActive(loadingMarker, false);
  if (GameWindow* window = GameWindow::instance(world())) window->ShowMainUI(false);
  co_await engine::Seconds(LIST_DELAY);
  listed_ = true;
  ListTeams();
  // With uneven teams this mode does not wait for a click: 2 against 3 joins team A. Even teams
  // leave the choice to the buttons or the countdown.
  if (net::MultiplayerController::gameType(world()) == core::GameMode::BattleRoyaleTeams) {
    if (teamA_count < teamB_count) JoinTeam(core::TeamID::TeamA);
    if (teamB_count < teamA_count) JoinTeam(core::TeamID::TeamB);
  } else if (RoomSize() == 1) {
    // A room for one has a team capacity of floor(0.5) = 0, so ListTeams has just hidden both
    // buttons; joining here spares the player the countdown.
    JoinTeam(core::TeamID::TeamA);
  }
}

void TeamSelectionPanel::ListTeams() {
  // Every listing counts from zero, so it can be repeated whenever the characters change.
  teamA_count = 0;
  teamB_count = 0;
  if (teamAList) teamAList->Clear();
  if (teamBList) teamBList->Clear();
  const match::GameController* controller = match::GameController::instance(world());
  if (!controller) return;
  for (const auto& player : controller->Players) {
    const character::CharacterMotor* character = player.Get();
    // Characters without a team yet are neither listed nor counted.
    if (!character || character->myTeam == core::TeamID::None) continue;
    const bool teamA = character->myTeam == core::TeamID::TeamA;
    // Counted before the row is made, so a missing list or row does not upset the team balance.
    ++(teamA ? teamA_count : teamB_count);
    engine::ScrollList* list = teamA ? teamAList : teamBList;
    engine::GameObject* row = list ? list->AddRow() : nullptr;
    if (!row) continue;
    auto& entry = row->AddComponent<TeamJoiningPlayerRow>();
    entry.nameText = TextOf(*row, "Name");
    entry.fragsText = TextOf(*row, "Frags");
    entry.Set(character->playerInfo.name, character->fragsCount);
  }
  // In a room for 10 the capacity is 5: a team with 4 characters keeps its button, one with 5
  // shows the full marker instead.
  const int capacity = TeamCapacity();
  SetActive(teamAFullMarker, teamA_count >= capacity);
  SetActive(teamBFullMarker, teamB_count >= capacity);
  if (teamAButton) teamAButton->gameObject().SetActive(teamA_count < capacity);
  if (teamBButton) teamBButton->gameObject().SetActive(teamB_count < capacity);
}

int TeamSelectionPanel::RoomSize() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  const service::NetRoom* room = client ? client->CurrentRoom() : nullptr;
  return room ? room->maxPlayers
              : net::MultiplayerController::MaxPlayersCountPerMode(
                    net::MultiplayerController::gameType(world()));
}

int TeamSelectionPanel::TeamCapacity() const {
  // Odd rooms round down: 7 players give floor(3.5) = 3 per team.
  return static_cast<int>(std::floor(RoomSize() * TEAM_CAPACITY_SHARE));
}

void TeamSelectionPanel::Update() {
  if (joined_) return;
  if (relist_) {
    relist_ = false;
    ListTeams();
  }
  // Runs on below zero on purpose of the later steps: the text changes at 0, the loading marker
  // appears below -0.7 and the team is joined below -1.3.
  timeCounter -= world().time().deltaTime;
  if (timeCounter > 0) {
    if (timerText) {
      char seconds[8];
      // The cast drops the fraction, so 11.4 shows as 11 and the last second as 00. The remainder
      // by 60 keeps it to two digits.
      std::snprintf(seconds, sizeof seconds, "%02d", static_cast<int>(timeCounter) % 60);
      timerText->text = seconds;
    }
    return;
  }
  if (timerText) timerText->text = data::InterfaceText(world(), "joining_random");
  if (timeCounter < LOADING_MARKER_AFTER) SetActive(loadingMarker, true);
  if (timeCounter >= JOIN_AFTER) return;
  if (teamA_count < teamB_count) {
    JoinTeam(core::TeamID::TeamA);
  } else if (teamB_count < teamA_count) {
    JoinTeam(core::TeamID::TeamB);
  } else {
    // Even teams are settled by chance: a draw of 0.7 gives team A, and exactly 0.5 gives team B.
    JoinTeam(world().random().Value() > 0.5f ? core::TeamID::TeamA : core::TeamID::TeamB);
  }
}

void TeamSelectionPanel::JoinTeam(core::TeamID team) {
  // A click and the automatic choice can both arrive here; the flag is set before anything else
  // happens, so a second call changes nothing and one team at most is sent.
  if (joined_) return;
  joined_ = true;
  gameObject().SetActive(false);
  if (GameWindow* window = GameWindow::instance(world())) window->HideTeamJoiningPanel();
  if (engine::GameObject* cameraObject = world().FindWithTag("MainCamera")) {
    if (auto* camera = cameraObject->GetComponent<engine::Camera>()) camera->orthographic = false;
  }
  if (net::MultiplayerController* connection = net::MultiplayerController::instance(world())) {
    connection->JoinToTeam(team);
  } else {
    world().logger().Write(engine::LogLevel::Warning, "no connection layer: the team choice goes nowhere");
  }
}

}  // namespace hud
