/*
 * Turns the scene manager's capture counts into the table's texts, labels and reward in one Build
 * call. The scores are copied first, since the manager's counters are reset at the end, and
 * winnerTeam carries over between calls.
 */
#include "hud/CaptureFlagFinalTable.h"

#include <string>

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "hud/GameWindow.h"
#include "match/CaptureFlagModeManager.h"
#include "match/GameController.h"

namespace hud {

BaseFinalTable::Reward CaptureFlagFinalTable::Build() {
  GameWindow* window = GameWindow::instance(world());
  const match::GameController* controller = match::GameController::instance(world());
  if (!window || !controller) return {};
  const auto managers = world().FindObjectsOfType<match::CaptureFlagModeManager>();
  match::CaptureFlagModeManager* manager = managers.empty() ? nullptr : managers.front();
  const int teamAScore = manager ? manager->teamAScore : 0;
  const int teamBScore = manager ? manager->teamBScore : 0;
  if (teamAScore > 0 || teamBScore > 0) {
    winnerTeam = teamAScore > teamBScore ? core::TeamID::TeamA : core::TeamID::TeamB;
  }
  const character::CharacterMotor* our = controller->OurPlayer.Get();
  const bool ourTeamA = our && our->myTeam == core::TeamID::TeamA;
  // The first text is our side whichever team that is: with A at 1, B at 3 and us in team B, the
  // texts read 3 and 1. Without our character the order is B, then A.
  if (teamAScoreText) teamAScoreText->text = std::to_string(ourTeamA ? teamAScore : teamBScore);
  if (teamBScoreText) teamBScoreText->text = std::to_string(ourTeamA ? teamBScore : teamAScore);
  const bool won = ShowTeamOutcome(winnerTeam, our, winLabel, defeatLabel);
  if (manager) manager->ResetScores();
  return won ? Reward{WIN_COINS, WIN_EXP, false} : Reward{COINS, EXP, false};
}

}  // namespace hud
