#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "data/GunInfo.h"
#include "data/InventoryCategory.h"
#include "data/Map.h"
#include "data/WheelItem.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
}

namespace data {

struct CatalogEntry;

// The game's catalogue: characters, weapons and their records, bodyguards, sandbox categories,
// maps, car wheels, team colours and icons, store links; and the player's experience and level.
// One lives in the menu scene and survives scene loads; a copy that comes with a later load of that
// scene destroys itself on its first frame, and the first keeps its data.
//
// The lists are read on creation from the files of <content.dir>/catalog (see Catalog). A refused
// file is logged with its name and field, loadError() keeps the message, the lists stay empty and
// the one-time preparation never runs, so PrefabsLoaded is not raised.
//
// The templates of the lists are represented by the catalogue's own inactive objects, one per
// entry, named after the template (the resource name to spawn it by) and carrying its ShopItem.
//
// One frame after its first, the live catalogue runs the one-time preparation of the world
// (first-launch selection, map sort, stamping of sandbox objects) and raises PrefabsLoaded.
class DataModel : public engine::Component {
 public:
  static constexpr int LEVEL_COUNT = 199;

  static DataModel* instance(engine::World& world = engine::World::Current());
  static bool isAndroid(engine::World& world = engine::World::Current());
  static bool isIOS(engine::World& world = engine::World::Current());
  static bool isPrefabsLoaded(engine::World& world = engine::World::Current());
  // Raised once per world, when the one-time preparation has run.
  static core::Event<>& PrefabsLoaded(engine::World& world = engine::World::Current());

  DataModel();

  std::vector<InventoryCategory> InventoryCategories;
  std::string gameUrlAndroid;
  std::string gameUrlIOS;
  std::string privacyPolicyUrl;
  std::vector<engine::GameObject*> Players;  // the first is the default character
  std::vector<engine::GameObject*> Weapons;
  std::vector<WheelItem> Wheels;
  std::vector<Map> Maps;
  std::vector<Map> ZombieMaps;
  std::vector<engine::GameObject*> Bodyguards;
  std::vector<GunInfo> gunInfos;
  engine::Color teamA_Color;
  engine::Color teamB_Color;
  std::string teamA_Icon;
  std::string teamB_Icon;
  std::vector<int> playerExpLevels;  // 10, 40, 70, ... 5950: the experience that ends each level

  void Awake() override;
  void Start() override;

  // The first map of Maps offered for the mode (TeamFight, BattleRoyalePvP and BattleRoyaleTeams
  // by their flags, every other mode by PvPCompatible): once the maps are sorted, the one of highest
  // order. nullopt when none is.
  std::optional<MapID> GetRandomMap(core::GameMode mode) const;
  // The map quick play makes its room on: for ZombieSurvival, whose maps are kept apart, the zombie
  // map of highest order; for every other mode GetRandomMap's. nullopt when there is none.
  std::optional<MapID> QuickPlayMap(core::GameMode mode) const;
  // From Maps, else from ZombieMaps; null when neither has it.
  const Map* GetMap(MapID id) const;
  GunInfo* GetGunConfig(std::string_view id);
  // The empty id gives the first character; otherwise the first with that shop id, else null.
  engine::GameObject* GetPlayerId(std::string_view id) const;
  // The template of the first wheel of that type, else of the first wheel; empty without wheels.
  std::string GetWheelByType(WheelType type) const;
  InventoryCategory* GetInvCategory(InventoryCategoryType type);
  // In the first category of that type, the first object with that shop id.
  const InventoryCategoryItem* GetPetByShopId(std::string_view shopId,
                                              InventoryCategoryType categoryType) const;
  // Over all categories and their objects in order, the first object with that shop id.
  const InventoryCategoryItem* GetInvObjectByShopId(std::string_view shopId) const;
  engine::GameObject* GetGuardByShopId(std::string_view shopId) const;
  // The resource name the bodyguard with that shop id is spawned under; empty when there is none.
  std::string BodyguardPrefabName(std::string_view guardId) const;
  // TeamA and TeamB their colours, otherwise white.
  engine::Color TeamColor(core::TeamID team) const;
  // TeamA and TeamB their icons, otherwise empty.
  std::string TeamIcon(core::TeamID team) const;

  // Total experience in the profile.
  static int PlayerExp(engine::World& world = engine::World::Current());
  // Adds n experience points (saturating at the int range) without raising an event; grants the
  // level display follows go through StatisticsManager::AddExp.
  static void AddExp(int n, engine::World& world = engine::World::Current());
  // The player's level, 1 to LEVEL_COUNT: 0 to 10 experience is level 1, 11 to 40 level 2, ...
  int PlayerLevelIndex() const;
  // The experience that ends the current level.
  int CurrentLevelMaxExp() const;
  // Starts the one-time preparation unless it has run in this world.
  void UpdateInventoryItemsList();

  const std::string& loadError() const { return loadError_; }

 private:
  void LoadCatalog();
  engine::Routine FirstFrame();
  engine::Routine PrepareOnce();
  engine::GameObject& CreateEntry(engine::GameObject& holder, const CatalogEntry& entry);

  std::string loadError_;
};

}  // namespace data
