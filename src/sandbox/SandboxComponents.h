#pragma once

namespace engine {
class ComponentRegistry;
}

namespace sandbox {

// Makes the sandbox components available to template files under their class names:
// "InventoryObject" (hp, shouldDeselectAfterCreation, isPhysicsObject, isSelectable,
// raycastGroundForSpawnPoint, itemIcon; placed beside a "NetView" with "ownership": "Takeover") and
// "PlayerInventaryManager" (itemPivotContainer; on every character, beside its "NetView") and
// "InventaryWidget" (the game window's sandbox catalogue, built in code).
void RegisterSandboxComponents(engine::ComponentRegistry& registry);

}  // namespace sandbox
