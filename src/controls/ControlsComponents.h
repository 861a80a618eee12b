#pragma once

namespace engine {
class ComponentRegistry;
}

namespace controls {

// Makes the player's controls available to scene and template files under their class names:
// "BotPlayer" (its steering distances, times and chances), "BotTeamChooser" (thinkTime range),
// "GameInputController" (its widgets), "JoystickController" (knob and base) and "MiniMapCamera"
// (height).
void RegisterControlsComponents(engine::ComponentRegistry& registry);

}  // namespace controls
