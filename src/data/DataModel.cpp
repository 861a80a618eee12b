/*
 * Fills the catalogue's lists from the content files, prepares them once per world and answers
 * lookups over them. Awake reads the files, FirstFrame decides which copy becomes the world's
 * singleton, and one frame later PrepareOnce sorts the maps, stamps the sandbox objects and raises
 * PrefabsLoaded. What must outlast a single copy, such as the flag that preparation has run, lives
 * in DataModelState; experience lives in the key-value store. Lookups are linear searches in list
 * order, so the first match wins.
 */
#include "data/DataModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/Catalog.h"
#include "data/DataModelState.h"
#include "data/ShopItem.h"
#include "data/StorageController.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"

namespace data {

namespace {

// A null object, or one without a ShopItem, matches no id, not even the empty one.
bool HasShopId(const engine::GameObject* object, std::string_view id) {
  const ShopItem* item = object ? object->GetComponent<ShopItem>() : nullptr;
  return item && item->id == id;
}

engine::GameObject* FindByShopId(const std::vector<engine::GameObject*>& list, std::string_view id) {
  for (engine::GameObject* object : list) {
    if (HasShopId(object, id)) return object;
  }
  return nullptr;
}

// The result points into category.items, so it holds only while that vector is neither resized nor
// replaced.
const InventoryCategoryItem* FindByShopId(const InventoryCategory& category, std::string_view id) {
  for (const InventoryCategoryItem& item : category.items) {
    if (HasShopId(item.object, id)) return &item;
  }
  return nullptr;
}

}  // namespace

DataModel* DataModel::instance(engine::World& world) {
  return world.Singleton<DataModel>();
}
bool DataModel::isAndroid(engine::World& world) {
  return world.Get<DataModelState>().isAndroid;
}
bool DataModel::isIOS(engine::World& world) {
  return world.Get<DataModelState>().isIOS;
}
bool DataModel::isPrefabsLoaded(engine::World& world) {
  return world.Get<DataModelState>().isPrefabsLoaded;
}
core::Event<>& DataModel::PrefabsLoaded(engine::World& world) {
  return world.Get<DataModelState>().PrefabsLoaded;
}

// The loop reads the last two entries, so both seeds must be there first. The third threshold is 2
// * 40 - 10 = 70 and the 199th is 10 + 30 * 198 = 5950.
DataModel::DataModel() {
  // Each threshold is twice the last minus the one before: 10 + 30 k for the k-th.
  playerExpLevels = {10, 40};
  while (playerExpLevels.size() < LEVEL_COUNT) {
    const size_t n = playerExpLevels.size();
    playerExpLevels.push_back(2 * playerExpLevels[n - 1] - playerExpLevels[n - 2]);
  }
}

// Reading here, ahead of the routine that Start launches, means the lists are normally filled
// before FirstFrame registers this copy as the singleton.
void DataModel::Awake() {
  DataModelState& state = world().Get<DataModelState>();
  state.isAndroid = true;
  state.isIOS = false;
  // A copy that comes while a catalogue lives destroys itself on its first frame: it reads nothing.
  if (!instance(world())) LoadCatalog();
}

void DataModel::Start() {
  StartRoutine(FirstFrame());
}

// Everything is read into a local Catalog first, and a refusal returns before any member list is
// touched, so the lists are never left half filled. The loops append, so this must run at most
// once per copy; FirstFrame calls it again only while Players is empty and no error is kept.
void DataModel::LoadCatalog() {
  Catalog catalog;
  loadError_ = catalog.Load(world().Setting("content.dir", "content"));
  if (!loadError_.empty()) {
    world().logger().Write(engine::LogLevel::Error, "the catalogue is refused: " + loadError_);
    return;
  }
  engine::GameObject& holder = world().CreateObject("Catalog", &transform());
  // The holder goes inactive before any entry is created beneath it, so no template object starts
  // out under an active parent.
  holder.SetActive(false);
  auto createAll = [&](const std::vector<CatalogEntry>& entries, std::vector<engine::GameObject*>& objects) {
    for (const CatalogEntry& entry : entries) objects.push_back(&CreateEntry(holder, entry));
  };
  // File order is kept, and it matters: the first character is the default one that GetPlayerId
  // and the first launch use.
  createAll(catalog.Players, Players);
  createAll(catalog.Weapons, Weapons);
  createAll(catalog.Bodyguards, Bodyguards);
  for (const CatalogCategory& source : catalog.InventoryCategories) {
    InventoryCategory category;
    category.id = source.id;
    category.categoryType = source.categoryType;
    category.icon = source.icon;
    category.name = source.name;
    for (const CatalogEntry& entry : source.items) {
      // Only the object is set here. The id, category and template name keep their defaults until
      // PrepareOnce stamps them.
      InventoryCategoryItem item;
      item.object = &CreateEntry(holder, entry);
      category.items.push_back(std::move(item));
    }
    InventoryCategories.push_back(std::move(category));
  }
  gunInfos = std::move(catalog.gunInfos);
  Maps = std::move(catalog.Maps);
  ZombieMaps = std::move(catalog.ZombieMaps);
  Wheels = std::move(catalog.Wheels);
  teamA_Color = catalog.teamA_Color;
  teamB_Color = catalog.teamB_Color;
  teamA_Icon = std::move(catalog.teamA_Icon);
  teamB_Icon = std::move(catalog.teamB_Icon);
  gameUrlAndroid = std::move(catalog.gameUrlAndroid);
  gameUrlIOS = std::move(catalog.gameUrlIOS);
  privacyPolicyUrl = std::move(catalog.privacyPolicyUrl);
}

// The object takes the template's name, which BodyguardPrefabName and PrepareOnce later read back
// as the name to spawn by. An entry without shop data gets no ShopItem, so the lookups by shop id
// pass over it.
engine::GameObject& DataModel::CreateEntry(engine::GameObject& holder, const CatalogEntry& entry) {
  engine::GameObject& object = world().CreateObject(entry.templateName, &holder.transform());
  if (entry.shopItem) {
    ShopItem& item = object.AddComponent<ShopItem>();
    item.id = entry.shopItem->id;
    item.price = entry.shopItem->price;
    item.icon = entry.shopItem->icon;
    item.isFreeGood = entry.shopItem->isFreeGood;
    item.openingLevel = entry.shopItem->openingLevel;
    item.experience = entry.shopItem->experience;
    item.scaleForShop = entry.shopItem->scaleForShop;
  }
  return object;
}

// Settles which copy stays. A surplus copy leaves before registering, so the live singleton is not
// replaced. The late load also checks loadError_, so files already refused in Awake are not read
// and logged a second time.
engine::Routine DataModel::FirstFrame() {
  const DataModel* live = instance(world());
  if (live && live != this) {
    world().Destroy(gameObject());
    co_return;
  }
  world().RegisterSingleton<DataModel>(*this);
  world().DontDestroyOnLoad(gameObject());
  // Created while another catalogue lived, which is gone now: read the files after all.
  if (Players.empty() && loadError_.empty()) LoadCatalog();
  // Components that subscribe to PrefabsLoaded during this frame are in place before this routine
  // can lead to its being raised.
  co_await engine::NextFrame();
  UpdateInventoryItemsList();
}

void DataModel::UpdateInventoryItemsList() {
  // Only a catalogue that was read has its first character.
  if (isPrefabsLoaded(world()) || Players.empty()) return;
  StartRoutine(PrepareOnce());
}

// The flag is set before any work, so a call to UpdateInventoryItemsList made from here on, even
// by a PrefabsLoaded listener, starts no second preparation.
engine::Routine DataModel::PrepareOnce() {
  DataModelState& state = world().Get<DataModelState>();
  state.isPrefabsLoaded = true;

  // Characters carry shop items.
  StorageController* storage = StorageController::instance(world());
  if (storage && storage->IsFirstLaunch()) {
    // The first character's shop id becomes the stored selection before the first-launch mark is
    // cleared. Without a StorageController the step is passed over.
    storage->SetSelectedPlayer(Players.front()->GetComponent<ShopItem>()->id);
    storage->SetIsFirstLaunch(false);
  }

  // Highest order comes first, and maps of equal order keep their file order. Sorting moves the
  // Map values inside the vector, so a pointer obtained from GetMap earlier may now show a
  // different map.
  std::stable_sort(Maps.begin(), Maps.end(), [](const Map& a, const Map& b) { return a.order > b.order; });

  for (InventoryCategory& category : InventoryCategories) {
    for (size_t i = 0; i < category.items.size(); ++i) {
      InventoryCategoryItem& item = category.items[i];
      // The id is the position in this category only, so an object is identified by categoryId and
      // id together.
      item.id = static_cast<uint8_t>(i);
      item.categoryId = category.id;
      item.category = category.categoryType;
      item.templateName = item.object->name();
    }
  }

  // Raised last, so listeners find the maps sorted and every sandbox object stamped.
  state.PrefabsLoaded.Invoke();
  // No work follows this wait, but a co_await is what makes the function a coroutine that can
  // return a Routine.
  co_await engine::NextFrame();
}

// Nothing is drawn at random: the first match is taken, so the result depends on the order
// PrepareOnce gave Maps. A map whose own flag for the mode is false is not offered, even if
// PvPCompatible is true.
std::optional<MapID> DataModel::GetRandomMap(core::GameMode mode) const {
  // A mode without a flag of its own plays the deathmatch maps.
  auto offered = [mode](const Map& map) { return map.OffersMode(mode).value_or(map.PvPCompatible); };
  auto it = std::find_if(Maps.begin(), Maps.end(), offered);
  if (it == Maps.end()) return std::nullopt;
  return it->mapID;
}

// PrepareOnce does not sort ZombieMaps, so the highest order is searched for here. Among equals
// max_element keeps the first, the same tie rule as the stable sort of Maps.
std::optional<MapID> DataModel::QuickPlayMap(core::GameMode mode) const {
  if (mode != core::GameMode::ZombieSurvival) return GetRandomMap(mode);
  auto highest = std::max_element(ZombieMaps.begin(), ZombieMaps.end(),
                                  [](const Map& a, const Map& b) { return a.order < b.order; });
  if (highest == ZombieMaps.end()) return std::nullopt;
  return highest->mapID;
}

const Map* DataModel::GetMap(MapID id) const {
  for (const std::vector<Map>* list : {&Maps, &ZombieMaps}) {
    auto it = std::find_if(list->begin(), list->end(), [id](const Map& map) { return map.mapID == id; });
    if (it != list->end()) return &*it;
  }
  return nullptr;
}

GunInfo* DataModel::GetGunConfig(std::string_view id) {
  auto it =
      std::find_if(gunInfos.begin(), gunInfos.end(), [id](const GunInfo& info) { return info.gunId == id; });
  return it == gunInfos.end() ? nullptr : &*it;
}

engine::GameObject* DataModel::GetPlayerId(std::string_view id) const {
  if (id.empty()) return Players.empty() ? nullptr : Players.front();
  return FindByShopId(Players, id);
}

std::string DataModel::GetWheelByType(WheelType type) const {
  if (Wheels.empty()) return "";
  auto it = std::find_if(Wheels.begin(), Wheels.end(),
                         [type](const WheelItem& wheel) { return wheel.type == type; });
  return it == Wheels.end() ? Wheels.front().templateName : it->templateName;
}

InventoryCategory* DataModel::GetInvCategory(InventoryCategoryType type) {
  auto it = std::find_if(InventoryCategories.begin(), InventoryCategories.end(),
                         [type](const InventoryCategory& category) { return category.categoryType == type; });
  return it == InventoryCategories.end() ? nullptr : &*it;
}

// The search ends at the first category of the type, even when the id is not in it; a later
// category of the same type is not tried.
const InventoryCategoryItem* DataModel::GetPetByShopId(std::string_view shopId,
                                                       InventoryCategoryType categoryType) const {
  for (const InventoryCategory& category : InventoryCategories) {
    if (category.categoryType == categoryType) return FindByShopId(category, shopId);
  }
  return nullptr;
}

const InventoryCategoryItem* DataModel::GetInvObjectByShopId(std::string_view shopId) const {
  for (const InventoryCategory& category : InventoryCategories) {
    if (const InventoryCategoryItem* item = FindByShopId(category, shopId)) return item;
  }
  return nullptr;
}

engine::GameObject* DataModel::GetGuardByShopId(std::string_view shopId) const {
  return FindByShopId(Bodyguards, shopId);
}

std::string DataModel::BodyguardPrefabName(std::string_view guardId) const {
  const engine::GameObject* guard = GetGuardByShopId(guardId);
  return guard ? guard->name() : "";
}

engine::Color DataModel::TeamColor(core::TeamID team) const {
  switch (team) {
    case core::TeamID::TeamB:
      return teamB_Color;
    case core::TeamID::TeamA:
      return teamA_Color;
    default:
      return engine::Color::White();
  }
}

std::string DataModel::TeamIcon(core::TeamID team) const {
  switch (team) {
    case core::TeamID::TeamB:
      return teamB_Icon;
    case core::TeamID::TeamA:
      return teamA_Icon;
    default:
      return "";
  }
}

int DataModel::PlayerExp(engine::World& world) {
  return world.Get<engine::KeyValueStore>().GetInt(StoreKeys::PLAYER_EXP);
}

// The sum is made in 64 bits because an int could overflow before the clamp: 2147483647 + 1 gives
// 2147483648, which is stored as 2147483647.
void DataModel::AddExp(int n, engine::World& world) {
  const int64_t sum = static_cast<int64_t>(PlayerExp(world)) + n;
  world.Get<engine::KeyValueStore>().SetInt(
      StoreKeys::PLAYER_EXP, static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                                  std::numeric_limits<int>::max())));
}

// Finds the first threshold not below the experience. With 41, the thresholds 10 and 40 fail and
// 70 at k = 2 holds, so the level is 3. Beyond 5950 no threshold holds and the last level, 199, is
// returned.
int DataModel::PlayerLevelIndex() const {
  const int experience = PlayerExp(world());
  for (size_t k = 0; k < playerExpLevels.size(); ++k) {
    if (playerExpLevels[k] >= experience) return static_cast<int>(k) + 1;
  }
  return static_cast<int>(playerExpLevels.size());
}

// Levels count from 1 and the thresholds from 0: level 3 reads entry 2, which is 70. Past the last
// threshold the result stays 5950.
int DataModel::CurrentLevelMaxExp() const {
  return playerExpLevels[PlayerLevelIndex() - 1];
}

}  // namespace data
