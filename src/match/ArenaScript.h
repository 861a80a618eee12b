#pragma once

#include <vector>

#include "core/TeamID.h"
#include "data/InventoryCategoryType.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace engine {
class Transform;
}

namespace match {

// The map's own description, one per map scene: where characters appear (free-for-all, per team,
// battle-royale lobbies, zombies), where pickups appear, where paused characters are parked, and
// what the sandbox may do on it. A point is a marker object; a container's points are its direct
// children, read in child order when the arena wakes and never changed after. The arena sends
// nothing over the network.
//
// It is the world's arena from creation until its scene goes; the next map scene's arena replaces it.
class ArenaScript : public engine::Component {
 public:
  static ArenaScript* instance(engine::World& world = engine::World::Current());

  // Containers, set in the scene. The first three and the bonus container are required.
  engine::Transform* RespawnPointsContainer = nullptr;
  engine::Transform* TeamAPointsContainer = nullptr;
  engine::Transform* TeamBPointsContainer = nullptr;
  engine::Transform* BattleRoyalePvPLobbyPointsContainer = nullptr;
  engine::Transform* BattleRoyaleTeamALobbyPointsContainer = nullptr;
  engine::Transform* BattleRoyaleTeamBLobbyPointsContainer = nullptr;
  engine::Transform* ZombieRespawnPointsContainer = nullptr;
  // Every object of its hierarchy, itself included, is a pickup point (the bonus generator reads it).
  engine::Transform* BonusPointsContainer = nullptr;
  // Out of sight; paused characters wait here.
  engine::Transform* HiddenPoint = nullptr;

  // Filled from the containers on creation.
  std::vector<engine::Transform*> RespawnPoints;
  std::vector<engine::Transform*> TeanARespawnPoints;
  std::vector<engine::Transform*> TeanBRespawnPoints;
  std::vector<engine::Transform*> BattleRoyalePvPLobbyPoints;
  std::vector<engine::Transform*> BattleRoyaleTeamALobbyPoints;
  std::vector<engine::Transform*> BattleRoyaleTeamBLobbyPoints;
  std::vector<engine::Transform*> ZombieSpawnPoints;

  int maxInvObjectsCount = 100;  // sandbox objects other than vehicles at once
  int maxVehiclesCount = 10;     // sandbox vehicles at once
  bool isNavMeshArena = false;   // zombies walk by path-finding here
  // Sandbox catalogue categories offered here; empty offers all.
  std::vector<data::InventoryCategoryType> allowedInvCategories;

  void Awake() override;

  // A uniformly random point of its list; null when the map has none of that kind.
  engine::Transform* GetRandomRespawnPoint();
  // Team A's points for TeamA; team B's for any other value (None included).
  engine::Transform* GetTeamRespawnPoint(core::TeamID team);
  engine::Transform* GetBattleRoyalePvPLobbyPoint();
  // Team A's lobby for TeamA; team B's for any other value.
  engine::Transform* GetBattleRoyaleTeamsLobbyPoint(core::TeamID team);
  bool IsCategoryAllowed(data::InventoryCategoryType ctg) const;

 private:
  engine::Transform* RandomOf(const std::vector<engine::Transform*>& points);
};

}  // namespace match
