#pragma once

namespace engine {
class ComponentRegistry;
}

namespace app {

// Every component of the game's folders (profile and catalogue, network, match, characters,
// weapons, controls, hud), by its class name, for scene and template files.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace app
