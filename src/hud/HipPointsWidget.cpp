/*
 * Fills our health bar from our player's hit points each frame; without a player the bar keeps its
 * last fill.
 */
#include "hud/HipPointsWidget.h"

#include "character/CharacterMotor.h"
#include "engine/ui/Image.h"
#include "match/GameController.h"

namespace hud {

void HipPointsWidget::LateUpdate() {
  const match::GameController* controller = match::GameController::instance(world());
  const character::CharacterMotor* ourPlayer = controller ? controller->OurPlayer.Get() : nullptr;
  if (ourPlayer) UpdateHP(ourPlayer->HP(), ourPlayer->playerInfo.max_hp);
}

void HipPointsWidget::UpdateHP(float value, int maxHp) {
  // A maximum of 0 or less is skipped before the division; 75 of 150 fills half.
  if (line && maxHp > 0) line->SetFillAmount(value / static_cast<float>(maxHp));
}

}  // namespace hud
