/*
 * Reads the catalogue's JSON files into a Catalog, checking the fields as it goes. Load takes the
 * files in the order of FILES and hands each text to Read, which parses it, picks a reader by file
 * name and lets it fill a copy of the catalogue. The readers wrap each JSON object in a Fields,
 * which refuses unknown keys and builds the paths used in messages. A bad value throws a Refusal
 * through Fail; Read catches it and returns its text, so only a file that passed as a whole
 * changes the catalogue.
 */
#include "data/Catalog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace data {

namespace {

using Json = nlohmann::json;

// A refused field: its path in the file and what is wrong with it.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Does not return, so callers go on as if the checked condition held. The message starts with the
// path, as in "Maps[3].mapID: missing".
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
  throw Refusal(path + ": " + problem);
}

std::string At(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// The name tables here list the names in the order of their enumerators, because ReadEnum casts
// the index of a match straight to the enum: "Buildings" at index 2 becomes the category type of
// value 2. A change in the order of an enum needs the same change in its table.
constexpr std::array<std::string_view, 8> CATEGORY_TYPES = {"Props", "Vehicles",      "Buildings", "Pets",
                                                            "Memes", "OtherVehicles", "Horses",    "Food"};
constexpr std::array<std::string_view, 11> WHEEL_TYPES = {
    "Wheel1",        "Wheel2",       "Wheel3",      "Wheel4", "Wheel5", "Wheel6",
    "WheelStockCar", "WheelMonster", "WheelAPC4x4", "NotVis", "BikeW1"};
constexpr std::array<std::string_view, 7> GAME_MODES = {
    "PvP", "TeamFight", "Sandbox", "ZombieSurvival", "CaptureFlag", "BattleRoyalePvP", "BattleRoyaleTeams"};
constexpr std::array<std::string_view, 8> BULLET_TYPES = {
    "GunBullet",    "Missile_1",      "Grenade",       "Arrow",
    "SmokeGrenade", "MolotovGrenade", "BlasterBullet", "GrenadeGunBullet"};

// Matches the text exactly, case included. A value that is not a string falls through to the same
// refusal as an unknown name, and that refusal lists the accepted names.
template <class E, size_t N>
E ReadEnum(const Json& value, const std::string& path, const std::array<std::string_view, N>& names) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i) {
      if (names[i] == text) return static_cast<E>(i);
    }
  }
  std::string expected = "expected one of";
  for (size_t i = 0; i < N; ++i) expected += std::string(i ? ", \"" : " \"") + std::string(names[i]) + "\"";
  Fail(path, expected);
}

// One JSON object of a file; refuses keys it does not know and reads its fields with their checks.
class Fields {
 public:
  // Checking the keys on construction means that a misspelt optional key is refused instead of
  // quietly leaving its field at the default.
  Fields(const Json& value, std::string path, std::initializer_list<std::string_view> keys)
      : value_(value), path_(std::move(path)) {
    if (!value.is_object()) Fail(path_, "expected an object");
    for (const auto& [key, item] : value.items()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(PathOf(key), "unknown key");
    }
  }

  // The root object of a file has an empty path, so its keys stand alone ("Maps"); deeper ones are
  // joined with a dot ("Maps[3].order").
  std::string PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }

  // Null means that the key is absent. A key given as JSON null is found, and then refused by the
  // type check of whichever reader asked for it.
  const Json* Find(std::string_view key) const {
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
  }
  const Json& Required(std::string_view key) const {
    const Json* found = Find(key);
    if (!found) Fail(PathOf(key), "missing");
    return *found;
  }

  // An absent optional string reads as "". With required set only the key must be there, so an
  // empty text still passes; Name is the stricter form.
  std::string String(std::string_view key, bool required = false) const {
    const Json* found = required ? &Required(key) : Find(key);
    if (!found) return "";
    if (!found->is_string()) Fail(PathOf(key), "expected a string");
    return found->get<std::string>();
  }
  std::string Name(std::string_view key) const {
    std::string text = String(key, true);
    if (text.empty()) Fail(PathOf(key), "expected a non-empty string");
    return text;
  }
  bool Bool(std::string_view key) const {
    const Json* found = Find(key);
    if (!found) return false;
    if (!found->is_boolean()) Fail(PathOf(key), "expected true or false");
    return found->get<bool>();
  }
  // Both low and high are accepted values; fallback is returned as it is, without a range check.
  int Int(std::string_view key, int fallback, int low, int high, bool required = false) const {
    const Json* found = required ? &Required(key) : Find(key);
    if (!found) return fallback;
    const std::string range =
        "expected an integer in [" + std::to_string(low) + ", " + std::to_string(high) + "]";
    // A number written as 5.0 is stored as floating point and so is refused, though its value is
    // whole.
    if (!found->is_number_integer()) Fail(PathOf(key), range);
    // An unsigned value beyond the int64_t range would turn negative in the signed read below:
    // 18446744073709551615 would become -1 and pass where negative numbers are allowed, as for a
    // map's order. It is therefore compared as unsigned first, which needs high to be zero or
    // more.
    if (found->is_number_unsigned() && found->get<uint64_t>() > static_cast<uint64_t>(high))
      Fail(PathOf(key), range);
    const int64_t number = found->get<int64_t>();
    if (number < low || number > high) Fail(PathOf(key), range);
    return static_cast<int>(number);
  }
  int NonNegative(std::string_view key) const { return Int(key, 0, 0, std::numeric_limits<int>::max()); }
  float Number(std::string_view key, float fallback, float low, const std::string& range) const {
    const Json* found = Find(key);
    if (!found) return fallback;
    return ReadNumber(*found, PathOf(key), low, range);
  }
  // The key is required here, so a reader with an optional list has to look for it with Find
  // first.
  const Json& List(std::string_view key) const {
    const Json& found = Required(key);
    if (!found.is_array()) Fail(PathOf(key), "expected a list");
    return found;
  }

  // The range text only words the message; the limits enforced are low and the largest float,
  // which keeps the narrowing cast from overflowing. A tighter upper limit is left to the caller,
  // as in ReadColor.
  static float ReadNumber(const Json& value, const std::string& path, float low, const std::string& range) {
    if (!value.is_number()) Fail(path, "expected a number " + range);
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < low || number > std::numeric_limits<float>::max())
      Fail(path, "expected a number " + range);
    return static_cast<float>(number);
  }

 private:
  // A reference, not a copy: the parsed document must outlive the Fields objects made from it.
  const Json& value_;
  std::string path_;
};

// An empty "id" is accepted, as only the key is required. A missing scaleForShop gives 1, while a
// written 0 is kept.
CatalogShopItem ReadShopItem(const Json& value, const std::string& path) {
  Fields fields(value, path,
                {"id", "price", "icon", "isFreeGood", "openingLevel", "experience", "scaleForShop"});
  CatalogShopItem item;
  item.id = fields.String("id", true);
  item.price = fields.NonNegative("price");
  item.icon = fields.String("icon");
  item.isFreeGood = fields.Bool("isFreeGood");
  item.openingLevel = fields.NonNegative("openingLevel");
  item.experience = fields.NonNegative("experience");
  item.scaleForShop = fields.Number("scaleForShop", 1.0f, 0.0f, ">= 0");
  return item;
}

// Serves the top-level lists and the items of a sandbox category alike. Paths are built from the
// Fields passed in, so a nested entry is named in full:
// "InventoryCategories[0].items[2].template".
std::vector<CatalogEntry> ReadEntries(const Fields& file, std::string_view key, bool shopItemRequired) {
  const Json& list = file.List(key);
  std::vector<CatalogEntry> entries;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string path = At(file.PathOf(key), i);
    Fields fields(list[i], path, {"template", "shopItem"});
    CatalogEntry entry;
    entry.templateName = fields.Name("template");
    // When shop items are required a missing one is refused here, so every entry returned holds
    // one; ReadWeapons relies on that. Otherwise the entry's optional stays empty.
    if (const Json* shopItem = shopItemRequired ? &fields.Required("shopItem") : fields.Find("shopItem")) {
      entry.shopItem = ReadShopItem(*shopItem, fields.PathOf("shopItem"));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void ReadCharacters(const Json& document, Catalog& catalog) {
  Fields file(document, "", {"Players"});
  // Stored before the check for an empty list, which does no harm: this catalogue is the copy made
  // in Read, and a refusal throws it away.
  catalog.Players = ReadEntries(file, "Players", true);
  if (catalog.Players.empty()) Fail("Players", "expected at least one character");
}

GunInfo ReadGunInfo(const Json& value, const std::string& path) {
  Fields fields(
      value, path,
      {"price", "isFreeItem", "gunId", "bulletType", "gunIcon", "gunParams", "errorDelta", "gunTitle"});
  GunInfo info;
  info.price = fields.NonNegative("price");
  info.isFreeItem = fields.Bool("isFreeItem");
  info.gunId = fields.Name("gunId");
  // Without the key, bulletType keeps the value a new GunInfo starts with; the same holds for
  // errorDelta below.
  if (const Json* bullet = fields.Find("bulletType")) {
    info.bulletType = ReadEnum<core::BulletType>(*bullet, fields.PathOf("bulletType"), BULLET_TYPES);
  }
  info.gunIcon = fields.String("gunIcon");
  info.gunTitle = fields.String("gunTitle");
  if (const Json* delta = fields.Find("errorDelta")) {
    const std::string deltaPath = fields.PathOf("errorDelta");
    // Exactly three elements are indexed below, so the type and the size must be settled first.
    if (!delta->is_array() || delta->size() != 3) Fail(deltaPath, "expected [x, y, z]");
    info.errorDelta = {Fields::ReadNumber((*delta)[0], At(deltaPath, 0), 0.0f, ">= 0"),
                       Fields::ReadNumber((*delta)[1], At(deltaPath, 1), 0.0f, ">= 0"),
                       Fields::ReadNumber((*delta)[2], At(deltaPath, 2), 0.0f, ">= 0")};
  }
  // Each element is one level, kept in file order. Numbers left out of a level read as 0, so even
  // {} counts as a level.
  const Json& levels = fields.List("gunParams");
  if (levels.empty()) Fail(fields.PathOf("gunParams"), "expected at least one level");
  for (size_t i = 0; i < levels.size(); ++i) {
    Fields level(levels[i], At(fields.PathOf("gunParams"), i),
                 {"damage", "damagePerSecond", "firerate", "accurancy", "upgradePrice"});
    GunParams params;
    params.damage = level.Number("damage", 0.0f, 0.0f, ">= 0");
    params.damagePerSecond = level.Number("damagePerSecond", 0.0f, 0.0f, ">= 0");
    params.firerate = level.Number("firerate", 0.0f, 0.0f, ">= 0");
    params.accurancy = level.Number("accurancy", 0.0f, 0.0f, ">= 0");
    params.upgradePrice = level.NonNegative("upgradePrice");
    info.gunParams.push_back(params);
  }
  return info;
}

// The gun records are read before the weapons, whatever their order in the file, because each
// weapon's shop id is looked up among the gun ids. The check goes one way: a record that no weapon
// uses is accepted.
void ReadWeapons(const Json& document, Catalog& catalog) {
  Fields file(document, "", {"Weapons", "gunInfos"});
  const Json& records = file.List("gunInfos");
  // The copy may still hold the records of an earlier read, and the loop only appends, so the list
  // is emptied first.
  catalog.gunInfos.clear();
  std::set<std::string> gunIds;
  for (size_t i = 0; i < records.size(); ++i) {
    GunInfo info = ReadGunInfo(records[i], At("gunInfos", i));
    // insert reports false when the id is already in the set. The set keeps its own copy of the
    // id, so info can be moved from afterwards.
    if (!gunIds.insert(info.gunId).second)
      Fail(At("gunInfos", i) + ".gunId", "\"" + info.gunId + "\" is listed twice");
    catalog.gunInfos.push_back(std::move(info));
  }
  catalog.Weapons = ReadEntries(file, "Weapons", true);
  std::set<std::string> shopIds;
  for (size_t i = 0; i < catalog.Weapons.size(); ++i) {
    // shopItem can be dereferenced without a test because ReadEntries was told to require it.
    const std::string& id = catalog.Weapons[i].shopItem->id;
    const std::string path = At("Weapons", i) + ".shopItem.id";
    if (!shopIds.insert(id).second) Fail(path, "\"" + id + "\" is listed twice");
    if (!gunIds.count(id)) Fail(path, "no record in gunInfos has the gunId \"" + id + "\"");
  }
}

Map ReadMap(const Json& value, const std::string& path) {
  Fields fields(
      value, path,
      {"mapID", "name", "icon", "order", "isZombie", "PvPCompatible", "teamFightCompatible",
       "captureFlagCompatible", "BattleRoyale_PvPCompatible", "BattleRoyale_TeamsCompatible", "compModes"});
  Map map;
  const Json& id = fields.Required("mapID");
  // A value that is not a string and a name that MapIDFromName does not know both end as nullopt,
  // so one refusal covers the two cases.
  const std::optional<MapID> mapID = id.is_string() ? MapIDFromName(id.get<std::string>()) : std::nullopt;
  if (!mapID) Fail(fields.PathOf("mapID"), "expected the name of a map (\"Dust2\", \"Dungeons\", ...)");
  map.mapID = *mapID;
  map.name = fields.String("name", true);
  map.icon = fields.String("icon");
  map.order = fields.Int("order", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  map.isZombie = fields.Bool("isZombie");
  map.PvPCompatible = fields.Bool("PvPCompatible");
  map.teamFightCompatible = fields.Bool("teamFightCompatible");
  map.captureFlagCompatible = fields.Bool("captureFlagCompatible");
  map.BattleRoyale_PvPCompatible = fields.Bool("BattleRoyale_PvPCompatible");
  map.BattleRoyale_TeamsCompatible = fields.Bool("BattleRoyale_TeamsCompatible");
  // List refuses an absent key, so the optional compModes is looked for first; without it the
  // map's list stays empty.
  if (fields.Find("compModes")) {
    const Json& modes = fields.List("compModes");
    for (size_t i = 0; i < modes.size(); ++i) {
      map.compModes.push_back(
          ReadEnum<core::GameMode>(modes[i], At(fields.PathOf("compModes"), i), GAME_MODES));
    }
  }
  return map;
}

void ReadMaps(const Json& document, Catalog& catalog) {
  Fields file(document, "", {"Maps", "ZombieMaps"});
  // One set serves both lists, so a map already in "Maps" is refused in "ZombieMaps" too. As
  // "Maps" is read first, the message then names the entry in "ZombieMaps".
  std::set<MapID> seen;
  auto readList = [&](std::string_view key) {
    const Json& list = file.List(key);
    std::vector<Map> maps;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string path = At(std::string(key), i);
      maps.push_back(ReadMap(list[i], path));
      if (!seen.insert(maps.back().mapID).second) {
        Fail(path + ".mapID", "\"" + std::string(MapIDName(maps.back().mapID)) + "\" is listed twice");
      }
    }
    return maps;
  };
  catalog.Maps = readList("Maps");
  catalog.ZombieMaps = readList("ZombieMaps");
  // Pairs each flag with its key so that one loop can check them all and name the one that is
  // missing. captureFlagCompatible is not in the table, so a catalogue with no such map passes,
  // and maps in "ZombieMaps" do not count towards these offers.
  const std::pair<bool Map::*, const char*> offers[] = {
      {&Map::PvPCompatible, "PvPCompatible"},
      {&Map::teamFightCompatible, "teamFightCompatible"},
      {&Map::BattleRoyale_PvPCompatible, "BattleRoyale_PvPCompatible"},
      {&Map::BattleRoyale_TeamsCompatible, "BattleRoyale_TeamsCompatible"},
  };
  for (const auto& [flag, name] : offers) {
    // The capture copies flag into a variable of the lambda's own, since C++17 does not let a
    // lambda capture a structured binding directly.
    if (std::none_of(catalog.Maps.begin(), catalog.Maps.end(),
                     [flag = flag](const Map& m) { return m.*flag; })) {
      Fail("Maps", std::string("no map has ") + name + " set");
    }
  }
}

void ReadSandbox(const Json& document, Catalog& catalog) {
  Fields file(document, "", {"InventoryCategories"});
  const Json& list = file.List("InventoryCategories");
  catalog.InventoryCategories.clear();
  std::set<int> ids;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string path = At("InventoryCategories", i);
    Fields fields(list[i], path, {"id", "categoryType", "icon", "name", "items"});
    CatalogCategory category;
    // Read as an int limited to 0..255, so the narrowing to uint8_t below keeps the value: 256 is
    // refused here instead of becoming 0.
    const int id = fields.Int("id", 0, 0, 255, true);
    if (!ids.insert(id).second) Fail(fields.PathOf("id"), std::to_string(id) + " is used twice");
    category.id = static_cast<uint8_t>(id);
    category.categoryType = ReadEnum<InventoryCategoryType>(fields.Required("categoryType"),
                                                            fields.PathOf("categoryType"), CATEGORY_TYPES);
    category.icon = fields.String("icon");
    category.name = fields.String("name", true);
    // Passing the category's own Fields puts the category's index into the paths. An item may go
    // without a shop item here, unlike the entries of the other files.
    category.items = ReadEntries(fields, "items", false);
    // Counted after the items are read, so a bad entry is reported before an overlong list. 256
    // items pass, 257 do not.
    if (category.items.size() > 256) Fail(fields.PathOf("items"), "expected at most 256 objects");
    catalog.InventoryCategories.push_back(std::move(category));
  }
}

// Unlike maps and guns, wheels are not checked for duplicates: the same type may be listed more
// than once, and the file's order is kept.
void ReadWheels(const Json& document, Catalog& catalog) {
  Fields file(document, "", {"Wheels"});
  const Json& list = file.List("Wheels");
  if (list.empty()) Fail("Wheels", "expected at least one wheel");
  catalog.Wheels.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    Fields fields(list[i], At("Wheels", i), {"type", "template"});
    WheelItem wheel;
    wheel.type = ReadEnum<WheelType>(fields.Required("type"), fields.PathOf("type"), WHEEL_TYPES);
    wheel.templateName = fields.Name("template");
    catalog.Wheels.push_back(std::move(wheel));
  }
}

// An empty list is accepted, unlike that of the characters, but each entry needs its shop item.
void ReadBodyguards(const Json& document, Catalog& catalog) {
  Fields file(document, "", {"Bodyguards"});
  catalog.Bodyguards = ReadEntries(file, "Bodyguards", true);
}

engine::Color ReadColor(const Fields& fields, std::string_view key) {
  const Json& value = fields.Required(key);
  const std::string path = fields.PathOf(key);
  if (!value.is_array() || value.size() < 3 || value.size() > 4)
    Fail(path, "expected [r, g, b] or [r, g, b, a]");
  // Alpha starts at 1 and only a fourth element replaces it: [1, 0.5, 0] gives the channels 1,
  // 0.5, 0, 1.
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 0; i < value.size(); ++i) {
    channels[i] = Fields::ReadNumber(value[i], At(path, i), 0.0f, "in [0, 1]");
    // ReadNumber has enforced only the lower limit of 0, so the upper one is checked here.
    if (channels[i] > 1.0f) Fail(At(path, i), "expected a number in [0, 1]");
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// Each key must be present, though the strings may be empty.
void ReadGame(const Json& document, Catalog& catalog) {
  Fields file(document, "",
              {"teamA_Color", "teamB_Color", "teamA_Icon", "teamB_Icon", "gameUrlAndroid", "gameUrlIOS",
               "privacyPolicyUrl"});
  catalog.teamA_Color = ReadColor(file, "teamA_Color");
  catalog.teamB_Color = ReadColor(file, "teamB_Color");
  catalog.teamA_Icon = file.String("teamA_Icon", true);
  catalog.teamB_Icon = file.String("teamB_Icon", true);
  catalog.gameUrlAndroid = file.String("gameUrlAndroid", true);
  catalog.gameUrlIOS = file.String("gameUrlIOS", true);
  catalog.privacyPolicyUrl = file.String("privacyPolicyUrl", true);
}

}  // namespace

// Stops at the first refusal. Each Read commits on its own, so the files before the refused one
// stay in the catalogue: a refusal in maps.json leaves the new characters and weapons in place.
std::string Catalog::Load(const std::string& contentDir) {
  for (std::string_view fileName : FILES) {
    const std::filesystem::path path = std::filesystem::path(contentDir) / FOLDER / fileName;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed. An empty file gets past this test
    // with an empty text, which Read then refuses as not being JSON.
    if (!in) return std::string(FOLDER) + "/" + std::string(fileName) + ": cannot be read";
    std::string error = Read(fileName, text.str());
    if (!error.empty()) return error;
  }
  return "";
}

std::string Catalog::Read(std::string_view fileName, std::string_view text) {
  const std::string prefix = std::string(FOLDER) + "/" + std::string(fileName) + ": ";
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& error) {
    // parse_error derives from Json::exception, so its handler has to come first for the byte
    // position to be reported.
    return prefix + "not a JSON document (byte " + std::to_string(error.byte) + ")";
  } catch (const Json::exception& error) {
    // A number too large for any type, for one.
    return prefix + "not a JSON document (" + error.what() + ")";
  }
  // The readers clear and assign lists while they are still checking, so they work on a copy and a
  // refusal leaves this catalogue untouched. Starting from *this keeps the parts that come from
  // the other files.
  Catalog parsed = *this;
  try {
    // The reader is chosen by the exact file name. A file added to FILES needs a branch here as
    // well, or Load ends with the "not a catalogue file" refusal.
    if (fileName == "characters.json") {
      ReadCharacters(document, parsed);
    } else if (fileName == "weapons.json") {
      ReadWeapons(document, parsed);
    } else if (fileName == "maps.json") {
      ReadMaps(document, parsed);
    } else if (fileName == "sandbox.json") {
      ReadSandbox(document, parsed);
    } else if (fileName == "wheels.json") {
      ReadWheels(document, parsed);
    } else if (fileName == "bodyguards.json") {
      ReadBodyguards(document, parsed);
    } else if (fileName == "game.json") {
      ReadGame(document, parsed);
    } else {
      return prefix + "not a catalogue file";
    }
  } catch (const Refusal& refusal) {
    // Only refusals become a returned message; another exception, such as a failed allocation,
    // passes on to the caller with the catalogue unchanged.
    return prefix + refusal.what();
  }
  *this = std::move(parsed);
  return "";
}

}  // namespace data
