#pragma once

namespace engine {
class ComponentRegistry;
}

namespace net {

// Makes the connection layer available to scene files: "MultiplayerController" (field
// serviceGameVersion).
void RegisterNetComponents(engine::ComponentRegistry& registry);

}  // namespace net
