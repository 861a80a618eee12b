/*
 * Wires the two buttons: resuming just hides this object, while leaving is handed to the match
 * controller and does nothing when there is none.
 */
#include "hud/PauseWindow.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "match/GameController.h"

namespace hud {

void PauseWindow::Awake() {
  if (resumeButton) resumeClicked_ = resumeButton->onClick.Subscribe([this] { OnResume(); });
  if (menuButton) menuClicked_ = menuButton->onClick.Subscribe([this] { OnLoadMenu(); });
}

void PauseWindow::OnLoadMenu() {
  if (match::GameController* controller = match::GameController::instance(world()))
    controller->GoToMainMenu();
}

void PauseWindow::OnResume() {
  gameObject().SetActive(false);
}

}  // namespace hud
