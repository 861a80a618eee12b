#include "controls/BotTeamChooser.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "hud/TeamSelectionPanel.h"
#include "match/GameController.h"

namespace controls {

namespace {

// How often it looks for a panel that is not on the screen.
constexpr double LOOK_INTERVAL = 0.25;
// After a refused click it tries again this much later.
constexpr double RETRY_INTERVAL = 0.3;

// The object's path of names from its root, as the widget driver finds it.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::Transform* parent = object.transform().parent(); parent; parent = parent->parent()) {
    path = parent->gameObject().name() + "/" + path;
  }
  return path;
}

}  // namespace

void BotTeamChooser::Update() {
  const double now = world().time().time;
  hud::TeamSelectionPanel* panel = panel_.Get();
  if (panel && !panel->gameObject().activeInHierarchy()) panel = nullptr;
  if (!panel) {
    panel_ = nullptr;
    // Once the character is there, its team is chosen.
    const match::GameController* controller = match::GameController::instance(world());
    if (now < nextLook_ || !controller || controller->OurPlayer) return;
    nextLook_ = now + LOOK_INTERVAL;
    panel = world().FindObjectOfType<hud::TeamSelectionPanel>();
    if (!panel) return;
    panel_ = panel;
    chosen_ = core::TeamID::None;
    clickAt_ = now + world().random().Range(minThinkTime, maxThinkTime);
    return;
  }
  if (chosen_ != core::TeamID::None || now < clickAt_) return;
  core::TeamID first = core::TeamID::TeamA;
  if (panel->teamB_count < panel->teamA_count ||
      (panel->teamA_count == panel->teamB_count && world().random().Value() < 0.5f)) {
    first = core::TeamID::TeamB;
  }
  const core::TeamID second = first == core::TeamID::TeamA ? core::TeamID::TeamB : core::TeamID::TeamA;
  if (!Click(*panel, first) && !Click(*panel, second)) clickAt_ = now + RETRY_INTERVAL;
}

bool BotTeamChooser::Click(hud::TeamSelectionPanel& panel, core::TeamID team) {
  engine::Button* button = team == core::TeamID::TeamA ? panel.teamAButton : panel.teamBButton;
  if (!button || !engine::UiDriver(world()).Click(PathOf(button->gameObject()))) return false;
  chosen_ = team;
  return true;
}

}  // namespace controls
