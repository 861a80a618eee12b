/*
 * Ties the match component classes and two enums to the text names that scene and template data
 * use for them. Each Register call names a class, and the Field calls chained to it pair a text
 * name with a member pointer. The enum calls do the same for single values. A member without a
 * Field call, such as LootBox's lootDropped, keeps its initializer from the class.
 */
#include "match/MatchComponents.h"

#include "engine/ShapeRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/templates/ComponentRegistry.h"
#include "match/AmmoGenerator.h"
#include "match/ArenaScript.h"
#include "match/CaptureFlagModeManager.h"
#include "match/DamageZome.h"
#include "match/Flag.h"
#include "match/FlagPoint.h"
#include "match/FloorTrigger.h"
#include "match/GameController.h"
#include "match/LifeHeart.h"
#include "match/LootBox.h"

namespace match {

// The strings stand apart from the C++ identifiers. Renaming a member changes only the pointer
// side, so the string must stay as it is for existing files to keep matching.
void RegisterMatchComponents(engine::ComponentRegistry& registry) {
  using data::InventoryCategoryType;
  // Files name a category by its text, so its numeric value can change without touching them. A
  // new category needs a pair here before a file can name it.
  registry.RegisterEnum<InventoryCategoryType>("InventoryCategoryType",
                                               {{"Props", InventoryCategoryType::Props},
                                                {"Vehicles", InventoryCategoryType::Vehicles},
                                                {"Buildings", InventoryCategoryType::Buildings},
                                                {"Pets", InventoryCategoryType::Pets},
                                                {"Memes", InventoryCategoryType::Memes},
                                                {"OtherVehicles", InventoryCategoryType::OtherVehicles},
                                                {"Horses", InventoryCategoryType::Horses},
                                                {"Food", InventoryCategoryType::Food}});
  registry.Register<ArenaScript>("ArenaScript")
      .Field("RespawnPointsContainer", &ArenaScript::RespawnPointsContainer)
      .Field("TeamAPointsContainer", &ArenaScript::TeamAPointsContainer)
      .Field("TeamBPointsContainer", &ArenaScript::TeamBPointsContainer)
      .Field("BattleRoyalePvPLobbyPointsContainer", &ArenaScript::BattleRoyalePvPLobbyPointsContainer)
      .Field("BattleRoyaleTeamALobbyPointsContainer", &ArenaScript::BattleRoyaleTeamALobbyPointsContainer)
      .Field("BattleRoyaleTeamBLobbyPointsContainer", &ArenaScript::BattleRoyaleTeamBLobbyPointsContainer)
      .Field("ZombieRespawnPointsContainer", &ArenaScript::ZombieRespawnPointsContainer)
      .Field("BonusPointsContainer", &ArenaScript::BonusPointsContainer)
      .Field("HiddenPoint", &ArenaScript::HiddenPoint)
      .Field("maxInvObjectsCount", &ArenaScript::maxInvObjectsCount)
      .Field("maxVehiclesCount", &ArenaScript::maxVehiclesCount)
      .Field("isNavMeshArena", &ArenaScript::isNavMeshArena)
      .Field("allowedInvCategories", &ArenaScript::allowedInvCategories);
  // Neither this type nor GameController lists fields, so this table offers files nothing to set
  // on them beyond their presence.
  registry.Register<FloorTrigger>("FloorTrigger");
  registry.Register<GameController>("GameController");
  registry.RegisterEnum<core::TeamID>(
      "TeamID",
      {{"None", core::TeamID::None}, {"TeamA", core::TeamID::TeamA}, {"TeamB", core::TeamID::TeamB}});
  registry.Register<Flag>("Flag")
      .Field("myTeam", &Flag::myTeam)
      .Field("initPos", &Flag::initPos)
      .Field("rb", &Flag::rb)
      .Field("hardCollider", &Flag::hardCollider)
      .Field("meshRenderer", &Flag::meshRenderer);
  registry.Register<FlagPoint>("FlagPoint").Field("team", &FlagPoint::team);
  // TeamColorSetter has no header of its own name among the includes; its declaration arrives
  // through one of the other match headers.
  registry.Register<TeamColorSetter>("TeamColorSetter").Field("team", &TeamColorSetter::team);
  registry.Register<CaptureFlagModeManager>("CaptureFlagModeManager");
  registry.Register<AmmoGenerator>("AmmoGenerator")
      .Field("spawnPeriod", &AmmoGenerator::spawnPeriod)
      .Field("AmmoPrefab", &AmmoGenerator::AmmoPrefab)
      .Field("LifeHeartPrefab", &AmmoGenerator::LifeHeartPrefab)
      .Field("SmokeGrenadePrefab", &AmmoGenerator::SmokeGrenadePrefab)
      .Field("MolotovGrenadePrefab", &AmmoGenerator::MolotovGrenadePrefab)
      .Field("JetPackBonusPrefab", &AmmoGenerator::JetPackBonusPrefab)
      .Field("lootItems", &AmmoGenerator::lootItems);
  // Only the starting state is exposed; whether the crate has broken or dropped its loot is left
  // to the run. The size of hp makes no difference above zero: a crate with hp 5 breaks on the
  // first hit just as one with hp 1 does. With hp 0, ApplyDamage returns at once, and only a
  // direct Break opens the crate.
  registry.Register<LootBox>("LootBox")
      .Field("crate", &LootBox::crate)
      .Field("explodeFX", &LootBox::explodeFX)
      .Field("hp", &LootBox::hp);
  // No fields are needed: the final scale comes from the object's transform and the growth time is
  // a constant.
  registry.Register<LifeHeart>("LifeHeart");
  registry.Register<DamageZome>("DamageZome")
      .Field("damagePeriod", &DamageZome::damagePeriod)
      .Field("damageVal", &DamageZome::damageVal);
}

}  // namespace match
