#include "hud/FinalTable.h"

#include "character/CharacterMotor.h"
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
  for (const character::CharacterMotor* character : listed) fragsSum += character->fragsCount;
  if (winnerText) winnerText->text = listed.empty() ? "" : "Winner: " + listed.front()->playerInfo.name;
  for (size_t i = 0; i < listed.size(); ++i) {
    const character::CharacterMotor& character = *listed[i];
    TeamPlayerRowFinal* entry = AddPlayerRow(scrollContent, *listed[i]);
    if (!character.IsMine()) continue;
    if (entry) entry->HighlightAsSelf();
    reward.coins = reward.exp = FragsReward(character.fragsCount, fragsSum, static_cast<int>(listed.size()));
    reward.win = i == 0;
  }
  return reward;
}

}  // namespace hud
