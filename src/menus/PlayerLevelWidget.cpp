/*
 * Redraws the level number and slides the progress bar, once at Start and again on each ExpChanged
 * event.
 */
#include "menus/PlayerLevelWidget.h"

#include <string>

#include "data/DataModel.h"
#include "data/StatisticsManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace menus {

void PlayerLevelWidget::Start() {
  expChanged_ = data::StatisticsManager::ExpChanged(world()).Subscribe([this] { UpdateLevel(); });
  UpdateLevel();
}

void PlayerLevelWidget::UpdateLevel() {
  engine::World& w = world();
  const data::DataModel* catalog = data::DataModel::instance(w);
  if (!catalog) return;
  if (playerLevelLabel) playerLevelLabel->text = std::to_string(catalog->PlayerLevelIndex());
  const int levelEnd = catalog->CurrentLevelMaxExp();
  // A level end of 0 or less would make the division below meaningless, so the bar stays where it
  // is.
  if (!progressLine || levelEnd <= 0) return;
  const float width = progressLine->sizeDelta.x;
  const float filled = static_cast<float>(data::DataModel::PlayerExp(w)) / static_cast<float>(levelEnd);
  // With 30 of 120 experience and a width of 200, filled is 0.25 and x is 50 - 200 = -150.
  progressLine->anchoredPosition.x = filled * width - width;
}

}  // namespace menus
