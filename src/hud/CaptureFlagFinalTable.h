#pragma once

#include "core/TeamID.h"
#include "hud/BaseFinalTable.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace hud {

// The capture-the-flag final table: the flags each team captured in the period, as the scene's
// match::CaptureFlagModeManager counted them, the local player's team first. The team
// with more captures wins (a tie goes to team B); a period without captures keeps the previous
// table's winner. The local player earns 7 coins and 14 experience when its team won, 3 and 6
// otherwise. Once shown, the manager's captures start again from 0 (ResetScores).
class CaptureFlagFinalTable : public BaseFinalTable {
 public:
  static constexpr float CAPTURE_FLAG_UNLOCK_DELAY = 0.35f;
  static constexpr int WIN_COINS = 7, WIN_EXP = 14, COINS = 3, EXP = 6;

  engine::Text* teamAScoreText = nullptr;
  engine::Text* teamBScoreText = nullptr;
  engine::GameObject* winLabel = nullptr;
  engine::GameObject* defeatLabel = nullptr;

  // Kept from one table to the next.
  core::TeamID winnerTeam = core::TeamID::None;

  CaptureFlagFinalTable() { unlockDelay = CAPTURE_FLAG_UNLOCK_DELAY; }

 protected:
  Reward Build() override;
};

}  // namespace hud
