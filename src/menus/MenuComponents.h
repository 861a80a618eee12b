#pragma once

namespace engine {
class ComponentRegistry;
}

namespace menus {

// Registers the menu scene's component types under their content names.
void RegisterMenuComponents(engine::ComponentRegistry& registry);

}  // namespace menus
