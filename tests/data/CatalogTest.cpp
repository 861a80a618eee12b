/*
 * Checks the game's catalogue in two layers. Catalog reads the JSON files and answers with an
 * empty string or with an error naming the file and the field; DataModel loads a catalogue as part
 * of the menu scene, prepares it a few frames later, raises PrefabsLoaded and then serves lookups.
 * Tests that need other content write it into a ContentCopy and pass its directory to MenuWorld as
 * content.dir, which has to happen before the menu is opened. The profile store is shared with
 * DataModel, which reads the player's experience and character from it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/DataModel.h"
#include "data/MenuWorld.h"
#include "data/ShopItem.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"

namespace {

using core::GameMode;
using data::Catalog;
using data::DataModel;
using data::InventoryCategoryType;
using data::MapID;
using datatest::ContentCopy;
using datatest::MenuWorld;

// Only for objects that carry a ShopItem: the component is dereferenced without a check.
const std::string& ShopId(const engine::GameObject* object) {
  return object->GetComponent<data::ShopItem>()->id;
}

TEST(Catalog, TheGameContentIsAcceptedWithEveryMapOnce) {
  Catalog catalog;
  ASSERT_EQ(catalog.Load(ROOSTER_CONTENT_DIR), "");
  EXPECT_GE(catalog.Players.size(), 3u);
  // A multiset keeps duplicates, so a map listed twice, or once in each list, gives a count of 2
  // and fails, where a set would hide it.
  std::multiset<MapID> maps;
  for (const auto* list : {&catalog.Maps, &catalog.ZombieMaps}) {
    for (const data::Map& map : *list) maps.insert(map.mapID);
  }
  // The ids run without gaps from 0 to MAP_ID_COUNT - 1, so the loop also catches a map added to
  // the enum but not to the content, or one whose name does not convert back.
  for (int id = 0; id < data::MAP_ID_COUNT; ++id) {
    const auto mapID = static_cast<MapID>(id);
    EXPECT_EQ(maps.count(mapID), 1u) << data::MapIDName(mapID);
    EXPECT_EQ(data::MapIDFromName(data::MapIDName(mapID)), mapID);
  }
  EXPECT_EQ(data::MapIDFromName("Moon"), std::nullopt);
}

TEST(Catalog, RefusesAMalformedFileNamingTheFileAndTheField) {
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"wheels.json", "{\"Wheels\": [", "catalog/wheels.json: not a JSON document"},
      // A number too large for any type (the reader threw past every caller).
      {"bodyguards.json", R"({"Bodyguards": 666e6666666})", "catalog/bodyguards.json: not a JSON document"},
      {"characters.json", R"({"Players": []})",
       "catalog/characters.json: Players: expected at least one character"},
      {"characters.json", R"({"Players": [{"template": "R", "shopItem": {"id": "R", "prize": 3}}]})",
       "catalog/characters.json: Players[0].shopItem.prize: unknown key"},
      {"characters.json", R"({"Players": [{"template": "R", "shopItem": {"id": "R", "price": -1}}]})",
       "catalog/characters.json: Players[0].shopItem.price: expected an integer in [0, 2147483647]"},
      {"characters.json", R"({"Players": [{"template": "", "shopItem": {"id": "R"}}]})",
       "catalog/characters.json: Players[0].template: expected a non-empty string"},
      {"maps.json", R"({"Maps": [{"mapID": "Moon", "name": "Moon"}], "ZombieMaps": []})",
       "catalog/maps.json: Maps[0].mapID: expected the name of a map"},
      {"maps.json", R"({"Maps": [{"mapID": "Lava", "name": "Lava", "order": "high"}], "ZombieMaps": []})",
       "catalog/maps.json: Maps[0].order: expected an integer"},
      {"maps.json",
       R"({"Maps": [{"mapID": "Lava", "name": "L", "PvPCompatible": true, "teamFightCompatible": true,
                     "BattleRoyale_PvPCompatible": true, "BattleRoyale_TeamsCompatible": true}],
           "ZombieMaps": [{"mapID": "Lava", "name": "L"}]})",
       "catalog/maps.json: ZombieMaps[0].mapID: \"Lava\" is listed twice"},
      {"maps.json",
       R"({"Maps": [{"mapID": "Lava", "name": "L", "PvPCompatible": true, "teamFightCompatible": true,
                     "BattleRoyale_PvPCompatible": true, "compModes": ["PvP"]}], "ZombieMaps": []})",
       "catalog/maps.json: Maps: no map has BattleRoyale_TeamsCompatible set"},
      {"maps.json", R"({"Maps": [{"mapID": "Lava", "name": "L", "compModes": ["Golf"]}], "ZombieMaps": []})",
       "catalog/maps.json: Maps[0].compModes[0]: expected one of \"PvP\", \"TeamFight\""},
      {"weapons.json", R"({"Weapons": [{"template": "AK", "shopItem": {"id": "AK"}}], "gunInfos": []})",
       "catalog/weapons.json: Weapons[0].shopItem.id: no record in gunInfos has the gunId \"AK\""},
      {"weapons.json", R"({"Weapons": [], "gunInfos": [{"gunId": "AK", "gunParams": []}]})",
       "catalog/weapons.json: gunInfos[0].gunParams: expected at least one level"},
      {"weapons.json",
       R"({"Weapons": [], "gunInfos": [{"gunId": "AK", "bulletType": "Pea", "gunParams": [{"damage": 1}]}]})",
       "catalog/weapons.json: gunInfos[0].bulletType: expected one of \"GunBullet\""},
      {"sandbox.json",
       R"({"InventoryCategories": [{"id": 300, "categoryType": "Props", "name": "P", "items": []}]})",
       "catalog/sandbox.json: InventoryCategories[0].id: expected an integer in [0, 255]"},
      {"sandbox.json",
       R"({"InventoryCategories": [{"id": 1, "categoryType": "Props", "name": "P", "items": [{"template": 5}]}]})",
       "catalog/sandbox.json: InventoryCategories[0].items[0].template: expected a string"},
      {"wheels.json", R"({"Wheels": [{"type": "Wheel7", "template": "W"}]})",
       "catalog/wheels.json: Wheels[0].type: expected one of"},
      {"bodyguards.json", R"({"Bodyguards": [{"template": "G"}]})",
       "catalog/bodyguards.json: Bodyguards[0].shopItem: missing"},
      {"game.json",
       R"({"teamA_Color": [0, 1.5, 0], "teamB_Color": [1, 0, 0], "teamA_Icon": "", "teamB_Icon": "",
           "gameUrlAndroid": "", "gameUrlIOS": "", "privacyPolicyUrl": ""})",
       "catalog/game.json: teamA_Color[1]: expected a number in [0, 1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Catalog catalog;
    // Each case starts from the complete, valid content and then replaces a single file, so the
    // error can come only from the text under test, and cross-checks between files see good data
    // for the rest.
    ASSERT_EQ(catalog.Load(ROOSTER_CONTENT_DIR), "");
    const size_t players = catalog.Players.size();
    const std::string error = catalog.Read(c.file, c.text);
    // rfind with position 0 can match only at the start, so the message is compared as a prefix.
    // That lets the Wheel7 case leave out the list of allowed names that follows "expected one
    // of".
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    // A refused text must leave the loaded data as it was. The second characters case, for
    // instance, is rejected at a key inside its only character, and that character must not have
    // been added or have replaced the others.
    EXPECT_EQ(catalog.Players.size(), players);
  }
}

TEST(Catalog, AMissingFileIsRefusedByName) {
  ContentCopy content("missing");
  content.Remove("catalog/bodyguards.json");
  Catalog catalog;
  // Load stops with the name of the absent file instead of going on with an empty list of
  // bodyguards.
  EXPECT_EQ(catalog.Load(content.dir()), "catalog/bodyguards.json: cannot be read");
}

TEST(DataModel, ARefusedCatalogueIsLoggedAndNeverPrepared) {
  ContentCopy content("refused");
  // An order of 1.5 is a number but not an integer, which is enough to have the whole catalogue
  // refused.
  content.Write("catalog/maps.json",
                R"({"Maps": [{"mapID": "Dust2", "name": "D", "order": 1.5}], "ZombieMaps": []})");
  MenuWorld menu({{"content.dir", content.dir()}});
  int raised = 0;
  // Subscribed before the menu opens, so that an event raised during loading would be counted too.
  core::Subscription subscription = DataModel::PrefabsLoaded(menu.world()).Subscribe([&] { ++raised; });
  menu.OpenMenu();
  menu.Frames(5);
  DataModel* catalog = menu.catalog();
  ASSERT_NE(catalog, nullptr);
  EXPECT_TRUE(menu.Logged("catalog/maps.json: Maps[0].order: expected an integer"));
  // The same error reaches both the log and loadError(), so other code can ask for it without
  // searching the log.
  EXPECT_EQ(catalog->loadError().rfind("catalog/maps.json: Maps[0].order", 0), 0u);
  EXPECT_TRUE(catalog->Players.empty());
  // With nothing loaded, the lookups still have to answer: no value for a map, null for a
  // character and an empty name for a wheel. Callers must be ready for each of these.
  EXPECT_EQ(catalog->GetRandomMap(GameMode::PvP), std::nullopt);
  EXPECT_EQ(catalog->GetPlayerId(""), nullptr);
  EXPECT_EQ(catalog->GetWheelByType(data::WheelType::Wheel1), "");
  EXPECT_FALSE(DataModel::isPrefabsLoaded(menu.world()));
  EXPECT_EQ(raised, 0);
}

TEST(DataModel, LevelsFollowTheExperienceThresholds) {
  struct Case {
    int experience;
    int level;
    int levelMax;
  };
  // Thresholds start at 10 and rise by 30 a level, and each is the last value of its level: 40 is
  // still level 2, and 41 is level 3 with the maximum 10 + 2 * 30 = 70. The last one is 10 + 198 *
  // 30 = 5950 for level 199, where larger values stay, just as negative ones stay at level 1.
  const std::vector<Case> cases = {{0, 1, 10},        {10, 1, 10},         {11, 2, 40},
                                   {40, 2, 40},       {41, 3, 70},         {5949, 199, 5950},
                                   {5950, 199, 5950}, {100000, 199, 5950}, {-50, 1, 10}};
  MenuWorld menu;
  menu.OpenMenu();
  const DataModel& catalog = *menu.catalog();
  ASSERT_EQ(catalog.playerExpLevels.size(), 199u);
  EXPECT_EQ(catalog.playerExpLevels[3], 100);
  EXPECT_EQ(catalog.playerExpLevels.back(), 5950);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.experience);
    // The value goes straight into the store under its key, so the level has to be worked out anew
    // at each call; one remembered from the previous case would fail here.
    menu.store().SetInt("PlayerExp", c.experience);
    EXPECT_EQ(catalog.PlayerLevelIndex(), c.level);
    EXPECT_EQ(catalog.CurrentLevelMaxExp(), c.levelMax);
  }
}

TEST(DataModel, GetRandomMapGivesTheHighestOrderedMapOfferedForTheMode) {
  ContentCopy content("maps");
  // Listed out of order: the preparation sorts them.
  content.Write("catalog/maps.json", R"({
    "Maps": [
      {"mapID": "Empty", "name": "E", "order": 1, "PvPCompatible": true, "BattleRoyale_PvPCompatible": true},
      {"mapID": "Lava", "name": "L", "order": 50, "PvPCompatible": true, "teamFightCompatible": true},
      {"mapID": "House", "name": "H", "order": 70, "teamFightCompatible": true, "BattleRoyale_TeamsCompatible": true},
      {"mapID": "Base01", "name": "B", "order": 60, "PvPCompatible": true, "captureFlagCompatible": true}
    ],
    "ZombieMaps": [{"mapID": "Dungeons", "name": "D", "order": 99, "isZombie": true, "PvPCompatible": true}]})");
  MenuWorld menu({{"content.dir", content.dir()}});
  menu.OpenMenu();
  const DataModel& catalog = *menu.catalog();
  ASSERT_TRUE(DataModel::isPrefabsLoaded(menu.world()));
  struct Case {
    GameMode mode;
    MapID map;
  };
  // The highest order wins among the fitting entries of Maps. PvP has Empty (1), Lava (50) and
  // Base01 (60), so Base01; TeamFight has Lava (50) and House (70), so House; BattleRoyalePvP has
  // Empty alone. Dungeons, with 99, never wins, not even for ZombieSurvival, because ZombieMaps is
  // not searched.
  const std::vector<Case> cases = {
      {GameMode::PvP, MapID::Base01},
      {GameMode::Sandbox, MapID::Base01},
      {GameMode::CaptureFlag, MapID::Base01},
      {GameMode::ZombieSurvival, MapID::Base01},
      {GameMode::TeamFight, MapID::House},
      {GameMode::BattleRoyalePvP, MapID::Empty},
      {GameMode::BattleRoyaleTeams, MapID::House},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(catalog.GetRandomMap(c.mode), c.map);
  }
  // The preparation sorts by order, highest first: House 70, Base01 60, Lava 50, Empty 1. Code
  // that takes the front of the list relies on this.
  EXPECT_EQ(catalog.Maps.front().mapID, MapID::House);
  EXPECT_EQ(catalog.Maps.back().mapID, MapID::Empty);
}

TEST(DataModel, GetMapLooksInTheOrdinaryMapsThenTheZombieMaps) {
  MenuWorld menu;
  menu.OpenMenu();
  const DataModel& catalog = *menu.catalog();
  const data::Map* dungeons = catalog.GetMap(MapID::Dungeons);
  ASSERT_NE(dungeons, nullptr);
  EXPECT_TRUE(dungeons->isZombie);
  // Comparing addresses shows that GetMap points into the catalogue's own list and hands out no
  // copy, so the pointer is good only as long as that list is.
  EXPECT_EQ(dungeons, &catalog.ZombieMaps.front());
  const data::Map* lava = catalog.GetMap(MapID::Lava);
  ASSERT_NE(lava, nullptr);
  EXPECT_EQ(lava->name, "Lava Field");

  ContentCopy content("nomap");
  // The one map carries all four mode flags because a list that leaves a mode without a map is
  // refused, as the BattleRoyale_TeamsCompatible case above shows.
  content.Write("catalog/maps.json", R"({"Maps": [{"mapID": "Lava", "name": "L", "PvPCompatible": true,
    "teamFightCompatible": true, "BattleRoyale_PvPCompatible": true, "BattleRoyale_TeamsCompatible": true}],
    "ZombieMaps": []})");
  MenuWorld small({{"content.dir", content.dir()}});
  small.OpenMenu();
  EXPECT_EQ(small.catalog()->GetMap(MapID::Dust2), nullptr);
}

TEST(DataModel, CharacterLookupsAndTheEmptyId) {
  ContentCopy content("players");
  content.Write("catalog/characters.json", R"({"Players": [
    {"template": "Rooster", "shopItem": {"id": "Rooster", "isFreeGood": true}},
    {"template": "Nameless", "shopItem": {"id": ""}},
    {"template": "RoosterBlack", "shopItem": {"id": "RoosterBlack", "price": 300}}]})");
  MenuWorld menu({{"content.dir", content.dir()}});
  menu.OpenMenu();
  const DataModel& catalog = *menu.catalog();
  ASSERT_EQ(catalog.Players.size(), 3u);
  // The empty id means the first character. It is not matched against the shop ids, or the second
  // entry, whose id is empty, would be found instead.
  EXPECT_EQ(catalog.GetPlayerId(""), catalog.Players[0]);
  ASSERT_NE(catalog.GetPlayerId("RoosterBlack"), nullptr);
  EXPECT_EQ(catalog.GetPlayerId("RoosterBlack")->name(), "RoosterBlack");
  // An unknown id gives null and does not fall back to the first character as the empty id does.
  EXPECT_EQ(catalog.GetPlayerId("Turkey"), nullptr);
  // The catalogue's objects stand for templates: inactive, never found by the scene's lookups.
  EXPECT_FALSE(catalog.Players[0]->activeInHierarchy());
  EXPECT_EQ(menu.world().FindObjectOfType<data::ShopItem>(), nullptr);
}

TEST(DataModel, LookupsOfWeaponsWheelsSandboxObjectsAndBodyguards) {
  MenuWorld menu;
  menu.OpenMenu();
  DataModel& catalog = *menu.catalog();

  ASSERT_NE(catalog.GetGunConfig("AK"), nullptr);
  EXPECT_EQ(catalog.GetGunConfig("AK")->price, 200);
  EXPECT_EQ(catalog.GetGunConfig("Bazooka")->bulletType, core::BulletType::Missile_1);
  EXPECT_EQ(catalog.GetGunConfig("Crossbow"), nullptr);
  // Every weapon needs a gun record under its shop id, since GetGunConfig returns null for an
  // unknown one, as it does for the Crossbow.
  for (const engine::GameObject* weapon : catalog.Weapons) {
    EXPECT_NE(catalog.GetGunConfig(ShopId(weapon)), nullptr) << weapon->name();
  }

  EXPECT_EQ(catalog.GetWheelByType(data::WheelType::WheelMonster), "WheelMonster");
  EXPECT_EQ(catalog.GetWheelByType(data::WheelType::Wheel3), "Wheel1");  // none of its own: the first wheel

  const data::InventoryCategory* pets = catalog.GetInvCategory(InventoryCategoryType::Pets);
  ASSERT_NE(pets, nullptr);
  EXPECT_EQ(pets->id, 3);
  // The pet search takes the category as well as the id, so an id that is not in Pets gives null.
  const data::InventoryCategoryItem* zombie = catalog.GetPetByShopId("Zombie", InventoryCategoryType::Pets);
  ASSERT_NE(zombie, nullptr);
  EXPECT_EQ(zombie->object->name(), "Zombie");
  EXPECT_EQ(catalog.GetPetByShopId("Jeep", InventoryCategoryType::Pets), nullptr);
  // This search takes no category, so the item found has to carry its own for the caller to read.
  const data::InventoryCategoryItem* heli = catalog.GetInvObjectByShopId("Heli");
  ASSERT_NE(heli, nullptr);
  EXPECT_EQ(heli->category, InventoryCategoryType::OtherVehicles);
  EXPECT_EQ(catalog.GetInvObjectByShopId("Crate"), nullptr);  // props without a shop item

  ASSERT_NE(catalog.GetGuardByShopId("guard_turkey"), nullptr);
  EXPECT_EQ(catalog.BodyguardPrefabName("guard_turkey"), "GuardTurkey");
  EXPECT_EQ(catalog.GetGuardByShopId("guard_goose"), nullptr);
  // An unknown guard gives an empty name rather than an error, so a caller has to test for it
  // before creating anything from it.
  EXPECT_EQ(catalog.BodyguardPrefabName("guard_goose"), "");
}

TEST(DataModel, TeamColoursAndIcons) {
  MenuWorld menu;
  menu.OpenMenu();
  const DataModel& catalog = *menu.catalog();
  EXPECT_FLOAT_EQ(catalog.TeamColor(core::TeamID::TeamA).b, catalog.teamA_Color.b);
  EXPECT_FLOAT_EQ(catalog.TeamColor(core::TeamID::TeamB).r, catalog.teamB_Color.r);
  const engine::Color none = catalog.TeamColor(core::TeamID::None);
  // A player without a team gets opaque white. Putting the four channels into vectors compares
  // them in one check and prints them all when it fails.
  EXPECT_EQ(std::vector<float>({none.r, none.g, none.b, none.a}), std::vector<float>({1, 1, 1, 1}));
  EXPECT_EQ(catalog.TeamIcon(core::TeamID::TeamB), "icons/teams/TeamB");
  EXPECT_EQ(catalog.TeamIcon(core::TeamID::None), "");
}

TEST(DataModel, ThePreparationSelectsTheFirstCharacterAndStampsSandboxObjectsOnce) {
  MenuWorld menu;
  int raised = 0;
  core::Subscription subscription = DataModel::PrefabsLoaded(menu.world()).Subscribe([&] { ++raised; });
  // The scene is loaded directly instead of through OpenMenu, so that the test can step frame by
  // frame and look at the catalogue after it is loaded but before it is prepared.
  menu.world().LoadScene("MainMenu");
  menu.Frames(1);
  ASSERT_NE(menu.catalog(), nullptr);
  // The reference is taken before the preparation and read again after it, so the preparation has
  // to fill the items in place; rebuilding the list would leave it dangling.
  const data::InventoryCategory& vehicles = menu.catalog()->InventoryCategories[1];
  EXPECT_EQ(vehicles.items[2].templateName, "");
  EXPECT_EQ(raised, 0);

  menu.Frames(2);
  // After the first frame the catalogue exists but nothing has been announced; two more frames
  // complete the preparation. Code that needs template names or a selected player has to wait for
  // this event.
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(DataModel::isPrefabsLoaded(menu.world()));
  EXPECT_TRUE(DataModel::isAndroid(menu.world()));
  EXPECT_FALSE(DataModel::isIOS(menu.world()));
  EXPECT_EQ(menu.profile().SelectedPlayer(), "Rooster");
  EXPECT_FALSE(menu.profile().IsFirstLaunch());
  for (size_t i = 0; i < vehicles.items.size(); ++i) {
    const data::InventoryCategoryItem& item = vehicles.items[i];
    // An item's id is its position within its category, so it is unique only together with
    // categoryId. Reordering the items in the content therefore changes their ids.
    EXPECT_EQ(item.id, i);
    EXPECT_EQ(item.categoryId, vehicles.id);
    EXPECT_EQ(item.category, InventoryCategoryType::Vehicles);
    EXPECT_EQ(item.templateName, item.object->name());
  }

  // Back to the menu: the catalogue that came with the scene goes, the first stays and does not
  // prepare again; a selection made meanwhile stays.
  DataModel* first = menu.catalog();
  const size_t players = first->Players.size();
  menu.profile().SetSelectedPlayer("RoosterBlack");
  menu.world().LoadScene("Match");
  menu.Frames(1);
  // The menu scene holds a DataModel of its own, so coming back creates a second one for a moment.
  // The frames that follow give it time to go.
  menu.OpenMenu();
  menu.Frames(2);
  EXPECT_EQ(menu.catalog(), first);
  EXPECT_EQ(menu.world().FindObjectsOfType<DataModel>().size(), 1u);
  // An unchanged count shows that the newcomer did not load its characters into the first
  // catalogue a second time.
  EXPECT_EQ(first->Players.size(), players);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(menu.profile().SelectedPlayer(), "RoosterBlack");
}

TEST(DataModel, AProfilePastItsFirstLaunchKeepsItsCharacter) {
  MenuWorld menu;
  // Despite the key's name, a stored 1 marks a launch that has already happened. Both values must
  // be in the store before the menu opens, because the preparation would otherwise select the
  // first character.
  menu.store().SetInt("IsFirstLaunch", 1);
  menu.store().SetString("SelectedPlayer", "RoosterWhite");
  menu.OpenMenu();
  EXPECT_EQ(menu.profile().SelectedPlayer(), "RoosterWhite");
  EXPECT_EQ(ShopId(menu.catalog()->GetPlayerId(menu.profile().SelectedPlayer())), "RoosterWhite");
}

}  // namespace
