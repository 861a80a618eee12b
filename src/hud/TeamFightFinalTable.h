#pragma once

#include "core/TeamID.h"
#include "hud/BaseFinalTable.h"

namespace engine {
class GameObject;
class ScrollList;
class Text;
}  // namespace engine

namespace hud {

// The team-fight final table: the characters by frags under their team's list, both team scores, and
// victory or defeat for the local player's team. The winner is the team with the higher score (a tie
// goes to team B); a period in which nobody scored keeps the previous table's winner. The local
// player earns the frags reward (BaseFinalTable::FragsReward), one more when its team won, in coins
// and as much experience.
class TeamFightFinalTable : public BaseFinalTable {
 public:
  engine::ScrollList* teamAPlayersScrollContent = nullptr;
  engine::ScrollList* teamBPlayersScrollContent = nullptr;
  engine::Text* teamAScoreText = nullptr;
  engine::Text* teamBScoreText = nullptr;
  engine::GameObject* winLabel = nullptr;
  engine::GameObject* defeatLabel = nullptr;

  // Kept from one table to the next.
  core::TeamID winnerTeam = core::TeamID::None;

 protected:
  Reward Build() override;
};

}  // namespace hud
