#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GunInfo.h"
#include "data/InventoryCategoryType.h"
#include "data/Map.h"
#include "data/WheelItem.h"
#include "engine/math/Color.h"

namespace data {

// The fields of a ShopItem as a catalogue file gives them.
struct CatalogShopItem {
  std::string id;
  int price = 0;
  std::string icon;
  bool isFreeGood = false;
  int openingLevel = 0;
  int experience = 0;
  float scaleForShop = 1.0f;
};

// A template of a catalogue list: its name (the resource name it is spawned under) and its shop item.
struct CatalogEntry {
  std::string templateName;
  std::optional<CatalogShopItem> shopItem;
};

struct CatalogCategory {
  uint8_t id = 0;
  InventoryCategoryType categoryType = InventoryCategoryType::Props;
  std::string icon;
  std::string name;
  std::vector<CatalogEntry> items;
};

// The game catalogue as its content files under <content.dir>/catalog/ describe it. Each file is one
// JSON object holding exactly its keys:
//
//   characters.json  "Players": [entry], at least one; the first is the default character
//   weapons.json     "Weapons": [entry] with unique shop ids, each with a record in
//                    "gunInfos": [{"gunId", "price", "isFreeItem", "bulletType", "gunIcon", "gunTitle",
//                                  "errorDelta": [x, y, z], "gunParams": [{"damage", "damagePerSecond",
//                                  "firerate", "accurancy", "upgradePrice"}] (at least one level)}]
//   maps.json        "Maps", "ZombieMaps": [{"mapID": "Dust2", "name", "icon", "order", "isZombie",
//                    "PvPCompatible", "teamFightCompatible", "captureFlagCompatible",
//                    "BattleRoyale_PvPCompatible", "BattleRoyale_TeamsCompatible", "compModes": ["PvP"]}];
//                    a map appears once, and "Maps" offers a map for PvP, TeamFight and both battle
//                    royales
//   sandbox.json     "InventoryCategories": [{"id": 0..255 (unique), "categoryType": "Props", "icon",
//                    "name", "items": [entry] (at most 256; "shopItem" optional)}]
//   wheels.json      "Wheels": [{"type": "Wheel1", "template"}], at least one
//   bodyguards.json  "Bodyguards": [entry]
//   game.json        "teamA_Color", "teamB_Color": [r, g, b] or [r, g, b, a] in [0, 1]; "teamA_Icon",
//                    "teamB_Icon", "gameUrlAndroid", "gameUrlIOS", "privacyPolicyUrl": strings
//
// An entry is {"template": "Rooster", "shopItem": {"id": "Rooster", "price": 0, "icon": "",
// "isFreeGood": false, "openingLevel": 0, "experience": 0, "scaleForShop": 1}}; only "template" and
// the shop item's "id" are required. Unknown keys, wrong types and out-of-range values are refused
// with a message naming the file and the field ("catalog/maps.json: Maps[3].order: expected an
// integer").
struct Catalog {
  static constexpr std::string_view FOLDER = "catalog";
  static constexpr std::array<std::string_view, 7> FILES = {
      "characters.json", "weapons.json",    "maps.json", "sandbox.json",
      "wheels.json",     "bodyguards.json", "game.json"};

  std::vector<CatalogEntry> Players;
  std::vector<CatalogEntry> Weapons;
  std::vector<GunInfo> gunInfos;
  std::vector<Map> Maps;
  std::vector<Map> ZombieMaps;
  std::vector<CatalogCategory> InventoryCategories;
  std::vector<WheelItem> Wheels;
  std::vector<CatalogEntry> Bodyguards;
  engine::Color teamA_Color;
  engine::Color teamB_Color;
  std::string teamA_Icon;
  std::string teamB_Icon;
  std::string gameUrlAndroid;
  std::string gameUrlIOS;
  std::string privacyPolicyUrl;

  // Reads every file of the catalogue folder under contentDir. Empty on success, else the refusal.
  std::string Load(const std::string& contentDir);
  // Reads the text of one of FILES into its part of the catalogue. Empty on success, else the
  // refusal, and that part is left as it was.
  std::string Read(std::string_view fileName, std::string_view text);
};

}  // namespace data
