/*
 * Keeps the clamped results of a survival period and turns them into texts and a reward.
 */
#include "hud/SurvivalEndWindow.h"

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"

namespace hud {

void SurvivalEndWindow::ShowResult(int wave, int zombiesKilled, int bestWave) {
  wave_ = std::max(wave, 0);
  zombiesKilled_ = std::max(zombiesKilled, 0);
  // Wave 7 against a best of 5 shows 7 as the best.
  bestWave_ = std::max(bestWave, wave_);
  // Counted before Show, so RewardPeriod already names the new period.
  ++periodsEnded_;
  Show();
}

BaseFinalTable::Reward SurvivalEndWindow::Build() {
  if (currentScoreText) currentScoreText->text = std::to_string(wave_);
  if (bestScoreText) bestScoreText->text = std::to_string(bestWave_);
  if (zombiesKilledText) zombiesKilledText->text = std::to_string(zombiesKilled_);
  // Wave 7 gives 7 coins and 14 experience.
  return Reward{.coins = wave_ * WAVE_COINS, .exp = wave_ * WAVE_EXP};
}

}  // namespace hud
