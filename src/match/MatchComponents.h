#pragma once

namespace engine {
class ComponentRegistry;
}

namespace match {

// Makes the match components available to scene and template files under their class names:
// "ArenaScript" (its containers, HiddenPoint, limits, isNavMeshArena and allowedInvCategories by
// InventoryCategoryType name), "FloorTrigger" and "GameController" (placed beside a "NetView"); for
// capture the flag "Flag" (beside a "NetView"; myTeam by TeamID name, initPos, rb, hardCollider,
// meshRenderer), "FlagPoint" and "TeamColorSetter" (team) and "CaptureFlagModeManager" (beside a
// "NetView"); the damage zone "DamageZome" (damagePeriod, damageVal); the pickups' "AmmoGenerator"
// (beside a "NetView"; spawnPeriod, the five bonus templates, lootItems), "LootBox" (crate,
// explodeFX, hp) and "LifeHeart".
void RegisterMatchComponents(engine::ComponentRegistry& registry);

}  // namespace match
