#pragma once

namespace engine {
class ComponentRegistry;
}

namespace hud {

// Makes the in-match interface available to scene and template files: "GameWindow" (its panels,
// tables, counters, crosshair, fragsLabel and timelLabel), "TeamSelectionPanel" (lists, markers,
// buttons, timerText, battleRoyaleWaitingPanel), "TeamJoiningPlayerRow" (nameText, fragsText), the
// final tables "FinalTable", "TeamFightFinalTable" and "CaptureFlagFinalTable", "PauseWindow",
// "PlayersListWidget", the master client's "KickOutWindow" and the live score list "DeathMatchPanel".
void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace hud
