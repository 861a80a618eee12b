#pragma once

namespace engine {
class ComponentRegistry;
}

namespace match {

// Makes the match components available to scene and template files under their class names:
// "ArenaScript" (its containers, HiddenPoint, limits, isNavMeshArena and allowedInvCategories by
// InventoryCategoryType name), "FloorTrigger" and "GameController" (placed beside a "NetView").
void RegisterMatchComponents(engine::ComponentRegistry& registry);

}  // namespace match
