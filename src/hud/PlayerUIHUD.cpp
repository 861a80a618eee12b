/*
 * Passes name, team color and health on to the plate's text and image; each setter skips a part
 * that isn't set.
 */
#include "hud/PlayerUIHUD.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "match/GameController.h"

namespace hud {

void PlayerUIHUD::Awake() {
  // A plateRect that is already set is kept.
  if (!plateRect) plateRect = GetComponent<engine::Widget>();
}

void PlayerUIHUD::SetTeam(core::TeamID team) {
  const match::GameController* controller = match::GameController::instance(world());
  // Without a match controller the plate turns white.
  const engine::Color color = controller ? controller->GetTeamColor(team) : engine::Color::White();
  if (playerName) playerName->color = color;
  if (hpLine) hpLine->color = color;
}

void PlayerUIHUD::SetPlayerName(std::string name) {
  if (playerName) playerName->text = std::move(name);
}

void PlayerUIHUD::UpdateHP_K(float k) {
  if (hpLine) hpLine->SetFillAmount(k);
}

void PlayerUIHUD::ShowHPLine(bool show) {
  // Switches the parent, so frame and line vanish together; a line without a parent is left as it
  // is.
  engine::Transform* frame = hpLine ? hpLine->transform().parent() : nullptr;
  if (frame) frame->gameObject().SetActive(show);
}

}  // namespace hud
