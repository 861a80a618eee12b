/*
 * Builds the deathmatch ranking from the controller's players and derives our reward in the pass
 * that adds the rows. Players are collected, sorted by ByFrags and their frags summed before that
 * pass, and RowsRevised then takes the winner from the finished rows.
 */
#include "hud/FinalTable.h"

#include "character/CharacterMotor.h"
#include "data/LocalizatioManager.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "hud/TeamPlayerRowFinal.h"
#include "match/GameController.h"

namespace hud {

BaseFinalTable::Reward FinalTable::Build() {
  Reward reward;
  if (scrollContent) scrollContent->Clear();
  const match::GameController* controller = match::GameController::instance(world());
  if (!controller) return reward;
  std::vector<character::CharacterMotor*> listed;
  for (const auto& player : controller->Players) {
    if (player) listed.push_back(player.Get());
  }
  listed = ByFrags(std::move(listed));
  int fragsSum = 0;
  // The total must be complete before the loop below, as our reward is computed from everyone's
  // frags.
  for (const character::CharacterMotor* character : listed) fragsSum += character->fragsCount;
  for (size_t i = 0; i < listed.size(); ++i) {
    const character::CharacterMotor& character = *listed[i];
    AddPlayerRow(scrollContent, *listed[i]);
    if (!character.IsMine()) continue;
    reward.coins = reward.exp = FragsReward(character.fragsCount, fragsSum, static_cast<int>(listed.size()));
    // Index 0 is the first row after sorting.
    reward.win = i == 0;
  }
  RowsRevised();
  return reward;
}

void FinalTable::RowsRevised() {
  if (!winnerText) return;
  const std::string top = TopRowName(scrollContent);
  winnerText->text = top.empty() ? "" : data::InterfaceText(world(), "winner", top);
}

}  // namespace hud
