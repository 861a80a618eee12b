#pragma once

namespace engine {

class ComponentRegistry;

// Makes the engine's own components (animation, audio, navigation, widgets, physics) known to
// content under their class names, with the settings a template may give them.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
