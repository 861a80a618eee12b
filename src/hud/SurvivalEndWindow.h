#pragma once

#include "hud/BaseFinalTable.h"

namespace engine {
class Text;
}

namespace hud {

// The end of a zombie survival period (the game window's survivalEndPanel): the wave the period
// reached as its score, the profile's best wave, and the reward, WAVE_COINS coins and WAVE_EXP
// experience for every wave reached; play again goes back into the fight, the menu button leaves.
class SurvivalEndWindow : public BaseFinalTable {
 public:
  static constexpr int WAVE_COINS = 1, WAVE_EXP = 2;

  engine::Text* currentScoreText = nullptr;
  engine::Text* bestScoreText = nullptr;
  engine::Text* zombiesKilledText = nullptr;

  // Shows the window for a period that ended at `wave`; each call is a new period with its reward.
  void ShowResult(int wave, int zombiesKilled, int bestWave);

 protected:
  Reward Build() override;
  int RewardPeriod() const override { return periodsEnded_; }

 private:
  int wave_ = 0;
  int zombiesKilled_ = 0;
  int bestWave_ = 0;
  int periodsEnded_ = 0;
};

}  // namespace hud
