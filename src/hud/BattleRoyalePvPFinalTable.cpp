/*
 * Listens for the world's battle royale finish, writes the winner's name, requests the
 * game-finished ads and starts a routine that waits before asking the GameController for the main
 * menu.
 */
#include "hud/BattleRoyalePvPFinalTable.h"

#include "data/AdsController.h"
#include "data/LocalizatioManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"

namespace hud {

void BattleRoyalePvPFinalTable::Awake() {
  finished_ = match::GameController::BattleRoyaleFinished(world()).Subscribe(
      [this](const std::string& winnerName) { OnFinished(winnerName); });
}

void BattleRoyalePvPFinalTable::OnFinished(const std::string& winnerName) {
  if (winnerNameText)
    winnerNameText->text = winnerName.empty() ? data::InterfaceText(world(), "nobody") : winnerName;
  data::AdsController::ShowAdsOnGameFinished(0, world());
  StartRoutine(GoToMenu());
}

engine::Routine BattleRoyalePvPFinalTable::GoToMenu() {
  co_await engine::Seconds(MENU_DELAY);
  // The controller is looked up only after the wait, so one that is gone by then is skipped.
  if (match::GameController* controller = match::GameController::instance(world()))
    controller->GoToMainMenu();
}

}  // namespace hud
