/*
 * Builds the team-fight result: settles the winner from the team scores, spreads the characters by
 * frags over two lists and works out the local player's reward on the way. Without a match
 * controller both lists stay empty and the reward keeps its defaults.
 */
#include "hud/TeamFightFinalTable.h"

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "hud/TeamPlayerRowFinal.h"
#include "match/GameController.h"

namespace hud {

BaseFinalTable::Reward TeamFightFinalTable::Build() {
  Reward reward;
  if (teamAPlayersScrollContent) teamAPlayersScrollContent->Clear();
  if (teamBPlayersScrollContent) teamBPlayersScrollContent->Clear();
  const match::GameController* controller = match::GameController::instance(world());
  if (!controller) return reward;
  const match::TeamsScores scores = controller->teamScores;
  if (scores.TeamAScore > 0 || scores.TeamBScore > 0) {
    winnerTeam = scores.TeamAScore > scores.TeamBScore ? core::TeamID::TeamA : core::TeamID::TeamB;
  }
  const character::CharacterMotor* our = controller->OurPlayer.Get();
  const bool won = ShowTeamOutcome(winnerTeam, our, winLabel, defeatLabel);
  if (teamAScoreText) teamAScoreText->text = std::to_string(scores.TeamAScore);
  if (teamBScoreText) teamBScoreText->text = std::to_string(scores.TeamBScore);

  const std::vector<character::CharacterMotor*> listed = ByFrags(controller->AllPlayersNotDublicated());
  // Summed in a pass of its own, because the reward needs the total of all listed characters
  // before our row is reached.
  int fragsSum = 0;
  for (const character::CharacterMotor* character : listed) fragsSum += character->fragsCount;
  for (character::CharacterMotor* character : listed) {
    // A character that is not in team A lands in team B's list, even one without a team.
    engine::ScrollList* list =
        character->myTeam == core::TeamID::TeamA ? teamAPlayersScrollContent : teamBPlayersScrollContent;
    AddPlayerRow(list, *character);
    // If our character is missing from the list, the reward keeps its defaults.
    if (character != our) continue;
    reward.coins = reward.exp =
        FragsReward(character->fragsCount, fragsSum, static_cast<int>(listed.size())) + (won ? 1 : 0);
  }
  return reward;
}

}  // namespace hud
