/*
 * Drives the in-match screen: calls from the match switch its panels and rewrite its labels, while
 * Update refreshes the clock each frame. The window registers under two types in its world, so
 * callers find it either as GameWindow or as core::IGameWindow. Panels and labels are optional
 * scene fields, and an operation whose field is null skips it. The game mode selects the final
 * table, the frag label's content and the clock's source, and it is read anew each time instead of
 * being kept. Captured flags are kept here, because UpdateFragsCount redraws the label from them.
 */
#include "hud/GameWindow.h"

#include <cstdio>
#include <string>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "data/LocalizatioManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "hud/BaseFinalTable.h"
#include "hud/PlayersListWidget.h"
#include "hud/SurvivalEndWindow.h"
#include "hud/TeamSelectionPanel.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"

namespace hud {

namespace {

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Shows or hides a final table: its BaseFinalTable builds it, a plain panel is only switched.
void ShowTable(engine::GameObject* table, bool show) {
  // A null table has no BaseFinalTable either, so it takes the plain branch, where SetActive
  // ignores it.
  BaseFinalTable* built = table ? table->GetComponent<BaseFinalTable>() : nullptr;
  if (!built) {
    SetActive(table, show);
  } else if (show) {
    built->Show();
  } else {
    built->Hide();
  }
}

// A counter that shows its number, its parent only while the number is not 0.
void SetCounter(engine::Text* counter, int value) {
  if (!counter) return;
  counter->text = std::to_string(value);
  // The parent is switched after the text is written, so a counter that reappears never shows an
  // old number. A counter without a parent only gets its text.
  if (engine::Transform* parent = counter->transform().parent()) parent->gameObject().SetActive(value != 0);
}

// Two digits of minutes and two of seconds; a longer time shows only those two components.
std::string Clock(double seconds) {
  // Fractions are cut off and negative times read 00:00. 125.9 becomes 125, shown as 02:05; 3725
  // is 62 minutes and 5 seconds, and 62 % 60 = 2, so it shows 02:05 as well.
  const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld", (total / 60) % 60, total % 60);
  return text;
}

}  // namespace

GameWindow* GameWindow::instance(engine::World& world) {
  return world.Singleton<GameWindow>();
}

void GameWindow::Awake() {
  // The second registration is tried only when the first succeeds, so a second window does not go
  // on to claim the IGameWindow place.
  if (!world().RegisterSingleton<GameWindow>(*this) || !world().RegisterSingleton<core::IGameWindow>(*this)) {
    world().logger().Write(engine::LogLevel::Warning, "GameWindow on \"" + gameObject().name() +
                                                          "\": another window is live in this world");
  }
}

void GameWindow::Start() {
  // Zombie survival has no periods to count down.
  if (timelLabel && net::MultiplayerController::gameType(world()) == core::GameMode::ZombieSurvival) {
    timelLabel->gameObject().SetActive(false);
  }
}

// Sandbox counts up from the level's load, the other modes show the controller's remaining time.
// While there is no controller the label keeps its last text.
void GameWindow::Update() {
  if (!timelLabel) return;
  if (net::MultiplayerController::gameType(world()) == core::GameMode::Sandbox) {
    timelLabel->text = Clock(world().time().timeSinceLevelLoad);
  } else if (const match::GameController* controller = match::GameController::instance(world())) {
    timelLabel->text = Clock(controller->TimeUntilTheEndOfLevel);
  }
}

void GameWindow::ShowTeamJoiningPanel() {
  if (teamSelectionPanel) teamSelectionPanel->Show();
}

void GameWindow::HideTeamJoiningPanel() {
  ShowMainUI(true);
  if (teamSelectionPanel) teamSelectionPanel->gameObject().SetActive(false);
}

void GameWindow::ShowMainUI(bool show) {
  SetActive(MainUI, show);
}

void GameWindow::HideConnectionPanel() {
  SetActive(ConnectionPanel, false);
}

void GameWindow::HideWaitingOtherPlayersPanel(int) {
  SetActive(WaitingOtherPlayersPanel, false);
}

// The in-match panels are closed before the mode is looked at, so this happens in every mode.
// Modes without a case, such as zombie survival, stop there; survival's result arrives through
// ShowSurvivalEnd instead.
void GameWindow::OnMatchFinished() {
  ShowMainUI(false);
  OnPauseExit();
  if (playersListWidget) playersListWidget->Close();
  engine::GameObject* table = nullptr;
  switch (net::MultiplayerController::gameType(world())) {
    case core::GameMode::PvP:
      table = dmFinalTable;
      break;
    case core::GameMode::TeamFight:
      table = teamFightFinalTable;
      break;
    case core::GameMode::CaptureFlag:
      table = captureFlagFinalTable;
      break;
    case core::GameMode::BattleRoyalePvP:
    case core::GameMode::BattleRoyaleTeams:
      table = battleRoyalePvPFinalTable;
      break;
    default:
      return;
  }
  if (!table) return;
  ShowTable(table, true);
  // A BaseFinalTable has built its own content in Show, so only a plain panel gets its rows from
  // here.
  if (!table->GetComponent<BaseFinalTable>()) FillFinalTable(*table);
}

void GameWindow::OnContinurGame() {
  ShowMainUI(true);
  switch (net::MultiplayerController::gameType(world())) {
    case core::GameMode::PvP:
      ShowTable(dmFinalTable, false);
      break;
    case core::GameMode::TeamFight:
      ShowTable(teamFightFinalTable, false);
      break;
    case core::GameMode::CaptureFlag:
      ShowTable(captureFlagFinalTable, false);
      break;
    case core::GameMode::ZombieSurvival:
      // This window is opened by ShowSurvivalEnd, not by OnMatchFinished, but it is closed here
      // with the other modes' tables.
      if (survivalEndPanel) survivalEndPanel->Hide();
      break;
    default:
      break;
  }
}

void GameWindow::ShowSurvivalWave(int wave) {
  if (!waveLabel) return;
  waveLabel->text = data::InterfaceText(world(), "wave", std::to_string(wave));
  // A wave of 0 or less hides the label; ShowSurvivalEnd passes 0 for this purpose.
  waveLabel->gameObject().SetActive(wave > 0);
}

void GameWindow::ShowSurvivalEnd(int wave, int zombiesKilled, int bestWave) {
  ShowSurvivalWave(0);
  if (survivalEndPanel) survivalEndPanel->ShowResult(wave, zombiesKilled, bestWave);
}

// Needs the controller in every mode, even for the flags, which are read from this window's own
// fields. Outside the two team modes the label keeps its text until our player exists.
void GameWindow::UpdateFragsCount() {
  const match::GameController* controller = match::GameController::instance(world());
  if (!fragsLabel || !controller) return;
  const core::GameMode mode = net::MultiplayerController::gameType(world());
  if (mode == core::GameMode::TeamFight) {
    fragsLabel->text = std::to_string(controller->teamScores.TeamAScore) + " : " +
                       std::to_string(controller->teamScores.TeamBScore);
  } else if (mode == core::GameMode::CaptureFlag) {
    fragsLabel->text = std::to_string(capturedFlagsA) + " : " + std::to_string(capturedFlagsB);
  } else if (const character::CharacterMotor* our = controller->OurPlayer.Get()) {
    fragsLabel->text = std::to_string(our->fragsCount);
  }
}

void GameWindow::UpdateCaptuedFlagsCount(int score1, int score2) {
  // Stored before the redraw, which reads these fields. They are kept even when there is no label
  // to show them.
  capturedFlagsA = score1;
  capturedFlagsB = score2;
  UpdateFragsCount();
}

void GameWindow::SetAmmo(int value) {
  if (ammoCount) ammoCount->text = std::to_string(value);
}

void GameWindow::SetGrenades(int val, int smokes, int molotov) {
  SetCounter(grenadesCount, val);
  SetCounter(smokeGrenadesCount, smokes);
  SetCounter(molotovGrenadesCount, molotov);
}

void GameWindow::ShowCrosshair(bool show) {
  if (crosshair) crosshair->gameObject().SetActive(show);
}

void GameWindow::OnPause() {
  SetActive(PausePanel, true);
}

void GameWindow::OnPauseExit() {
  SetActive(PausePanel, false);
}

bool GameWindow::IsPaused() const {
  // The panel's own active flag is the whole pause state, so nothing else has to be kept in step
  // with it; without a panel the answer is false.
  return PausePanel && PausePanel->activeSelf();
}

void GameWindow::TogglePlayersList() {
  if (!playersListWidget) return;
  if (playersListWidget->gameObject().activeSelf()) {
    playersListWidget->Close();
  } else {
    playersListWidget->ShowPlayersList();
  }
}

// Lines fill the slots from the first on; lines beyond the last slot are dropped and spare slots
// are emptied and hidden. With 4 slots and 2 lines, slots 0 and 1 show and 2 and 3 go dark. An
// empty line hides its slot without moving up the lines after it.
void GameWindow::SetChatText(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < chatLines.size(); ++i) {
    engine::Text* slot = chatLines[i];
    if (!slot) continue;
    engine::Transform* parent = slot->transform().parent();
    slot->text = i < lines.size() ? lines[i] : "";
    if (parent) parent->gameObject().SetActive(!slot->text.empty());
  }
}

void GameWindow::HighlightAim() {
  if (AimSprite) AimSprite->color = AIM_HIGHLIGHT_COLOR;
}

void GameWindow::DeHighlightAim() {
  if (AimSprite) AimSprite->color = AIM_COLOR;
}

void GameWindow::OnEnterSniperMode(bool enter) {
  SetActive(sniperAimPanel, enter);
  if (AimSprite) AimSprite->gameObject().SetActive(!enter);
}

void GameWindow::OnEnterVehicleMode(core::VehicleType type) {
  vehicleMode = type;
  // Boarding ends the wish to board, so the input controller does not see both states at once.
  getInCarBtnShown = false;
  ShowCrosshair(false);
}

void GameWindow::OnEnterPlayerMode() {
  vehicleMode.reset();
  ShowCrosshair(true);
}

void GameWindow::FillFinalTable(engine::GameObject& table) {
  const match::GameController* controller = match::GameController::instance(world());
  engine::Transform* listObject = table.transform().Find("PlayersList");
  engine::ScrollList* list =
      listObject ? listObject->gameObject().GetComponent<engine::ScrollList>() : nullptr;
  if (!controller || !list) return;
  // Cleared first, so that a second finish in the same scene does not add to the earlier rows.
  list->Clear();
  for (const character::CharacterMotor* player : controller->AllPlayersNotDublicated()) {
    engine::GameObject* row = list->AddRow();
    engine::Text* line = row ? row->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!line) continue;
    line->text = player->playerInfo.name + "  " + std::to_string(player->fragsCount) + "  " +
                 std::to_string(player->playerInfo.score);
  }
}

}  // namespace hud
