/*
 * Polls our player's fuel share late in each frame and passes it on to the bar and its line.
 */
#include "hud/JetPackWidget.h"

#include "character/CharacterMotor.h"
#include "character/JetPack.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "match/GameController.h"

namespace hud {

void JetPackWidget::LateUpdate() {
  const match::GameController* controller = match::GameController::instance(world());
  const character::CharacterMotor* ourPlayer = controller ? controller->OurPlayer.Get() : nullptr;
  // No controller, player or jetpack counts as 0 fuel, which hides the bar.
  UpdateUI(ourPlayer && ourPlayer->myJetPack ? ourPlayer->myJetPack->fuelK() : 0);
}

void JetPackWidget::UpdateUI(float scaleK) {
  if (bar) bar->SetActive(scaleK > VISIBLE_FUEL);
  if (progressLine) progressLine->SetFillAmount(scaleK);
}

}  // namespace hud
