#pragma once

namespace engine {
class ComponentRegistry;
}

namespace hud {

// Makes the in-match interface available to scene and template files: "GameWindow" (its panels,
// tables, fragsLabel and timelLabel), "TeamSelectionPanel" (lists, markers, buttons, timerText,
// battleRoyaleWaitingPanel) and "TeamJoiningPlayerRow" (nameText, fragsText).
void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace hud
