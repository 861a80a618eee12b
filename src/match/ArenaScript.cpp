/*
 * Turns the scene's marker containers into lists of points and hands out random points from them.
 * Awake reads each container once, so points added under a container later are not picked up. The
 * getters go through RandomOf, which draws from the world's shared random generator. Before Awake
 * the lists are empty and the getters return null.
 */
#include "match/ArenaScript.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace match {

namespace {

// A container left unset gives an empty list, so an absent kind of point shows up later as a null
// point.
std::vector<engine::Transform*> ChildrenOf(const engine::Transform* container) {
  return container ? container->children() : std::vector<engine::Transform*>();
}

}  // namespace

ArenaScript* ArenaScript::instance(engine::World& world) {
  return world.Singleton<ArenaScript>();
}

void ArenaScript::Awake() {
  // A refused registration is only logged: this component still fills its own lists, but the
  // world's arena stays the earlier one.
  if (!world().RegisterSingleton<ArenaScript>(*this)) {
    world().logger().Write(engine::LogLevel::Warning,
                           "ArenaScript on \"" + gameObject().name() +
                               "\": another arena is live in this world and stays the map's arena");
  }
  RespawnPoints = ChildrenOf(RespawnPointsContainer);
  TeanARespawnPoints = ChildrenOf(TeamAPointsContainer);
  TeanBRespawnPoints = ChildrenOf(TeamBPointsContainer);
  BattleRoyalePvPLobbyPoints = ChildrenOf(BattleRoyalePvPLobbyPointsContainer);
  BattleRoyaleTeamALobbyPoints = ChildrenOf(BattleRoyaleTeamALobbyPointsContainer);
  BattleRoyaleTeamBLobbyPoints = ChildrenOf(BattleRoyaleTeamBLobbyPointsContainer);
  ZombieSpawnPoints = ChildrenOf(ZombieRespawnPointsContainer);
}

engine::Transform* ArenaScript::GetRandomRespawnPoint() {
  return RandomOf(RespawnPoints);
}

engine::Transform* ArenaScript::GetTeamRespawnPoint(core::TeamID team) {
  return RandomOf(team == core::TeamID::TeamA ? TeanARespawnPoints : TeanBRespawnPoints);
}

engine::Transform* ArenaScript::GetBattleRoyalePvPLobbyPoint() {
  return RandomOf(BattleRoyalePvPLobbyPoints);
}

engine::Transform* ArenaScript::GetBattleRoyaleTeamsLobbyPoint(core::TeamID team) {
  return RandomOf(team == core::TeamID::TeamA ? BattleRoyaleTeamALobbyPoints : BattleRoyaleTeamBLobbyPoints);
}

bool ArenaScript::IsCategoryAllowed(data::InventoryCategoryType ctg) const {
  return allowedInvCategories.empty() || std::find(allowedInvCategories.begin(), allowedInvCategories.end(),
                                                   ctg) != allowedInvCategories.end();
}

engine::Transform* ArenaScript::RandomOf(const std::vector<engine::Transform*>& points) {
  if (points.empty()) return nullptr;
  // The index relies on Range leaving out its upper bound: with 4 points it is called with 0 and 4
  // and must give 0 to 3.
  return points[static_cast<size_t>(world().random().Range(0, static_cast<int>(points.size())))];
}

}  // namespace match
