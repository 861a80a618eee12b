/*
 * Keeps sandbox layouts in the world's key-value store, one document per title plus one string
 * that lists the titles. Saving collects the scene's InventoryObjects, checks the title, writes
 * the document, reads it back as a trial and then stores document and list with one Save. Loading
 * parses the document, checks its objects against the catalogue and its scene against the known
 * maps, and leaves the layout in the match configuration before asking for a room. Reasons for
 * refusal travel as strings, where an empty one means success.
 */
#include "sandbox/GameSavingManager.h"

#include <algorithm>
#include <cctype>

#include "data/DataModel.h"
#include "data/MapID.h"
#include "data/StoreKeys.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"
#include "match/GameControllerState.h"
#include "net/MultiplayerController.h"
#include "sandbox/InventoryObject.h"
#include "sandbox/SavedGameDocument.h"

namespace sandbox {

namespace {

std::string Quoted(std::string_view title) {
  return "\"" + std::string(title) + "\"";
}

// Compares names exactly, including case. Catalogue entries without an object are skipped.
bool InCatalog(const data::DataModel& catalog, std::string_view templateName) {
  for (const data::InventoryCategory& category : catalog.InventoryCategories) {
    for (const data::InventoryCategoryItem& item : category.items) {
      if (item.object && item.object->name() == templateName) return true;
    }
  }
  return false;
}

// Tries the ids from 0 to MAP_ID_COUNT - 1 and returns the first whose name equals the given one
// in lower case, or nullopt when none does.
std::optional<data::MapID> MapIgnoringCase(std::string_view name) {
  auto lower = [](std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
  };
  for (int i = 0; i < data::MAP_ID_COUNT; ++i) {
    const auto id = static_cast<data::MapID>(i);
    if (lower(data::MapIDName(id)) == lower(name)) return id;
  }
  return std::nullopt;
}

}  // namespace

// Cuts at each separator and drops empty pieces: "A|||B" gives A and B, and an empty list gives no
// titles. Without a further separator, end is npos, so substr takes the whole rest and the loop
// stops after it.
std::vector<std::string> GameSavingManager::SplitTitles(std::string_view list) {
  std::vector<std::string> titles;
  while (true) {
    const size_t end = list.find(TITLES_SEPARATOR);
    const std::string_view piece = list.substr(0, end);
    if (!piece.empty()) titles.emplace_back(piece);
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + TITLES_SEPARATOR.size());
  }
  return titles;
}

std::string GameSavingManager::JoinTitles(const std::vector<std::string>& titles) {
  std::string list;
  for (const std::string& title : titles) {
    // An empty list marks the first title, which works because titles are not empty: CheckTitle
    // refuses such a title and SplitTitles drops it.
    if (!list.empty()) list += TITLES_SEPARATOR;
    list += title;
  }
  return list;
}

std::string GameSavingManager::CheckTitle(std::string_view gameTitle, engine::World& world) {
  if (gameTitle.empty()) return "a saved game needs a title";
  // Even one bar can shift the cut. The titles "a|" and "b" would join to "a||||b", which splits
  // into "a" and "|b".
  if (gameTitle.find('|') != std::string_view::npos) {
    return "the title " + Quoted(gameTitle) + " may not hold '|'";
  }
  const std::vector<std::string> titles = GetSavedGamesList(world);
  // A listed title may be saved again. An existing key that is not listed holds something else,
  // and saving would overwrite it.
  const bool listed = std::find(titles.begin(), titles.end(), gameTitle) != titles.end();
  if (gameTitle == data::StoreKeys::ALL_GAME_TITLES ||
      (!listed && world.Get<engine::KeyValueStore>().HasKey(gameTitle))) {
    return "the title " + Quoted(gameTitle) + " is a setting of the profile";
  }
  return {};
}

match::SavedGameInfo GameSavingManager::CurrentLayout(std::string_view gameTitle, engine::World& world) {
  // The scene's name is kept as the layout's map; LoadGame later looks it up among the map names.
  match::SavedGameInfo game{std::string(gameTitle), world.sceneName(), {}};
  for (const InventoryObject* object : world.FindObjectsOfType<InventoryObject>()) {
    match::SavedGameItem item;
    item.id = object->id;
    item.categoryId = object->categoryId;
    item._templateName = object->templateName();
    item.pos = object->transform().position();
    item.rot = object->transform().rotation().EulerAngles();
    game.items.push_back(std::move(item));
  }
  return game;
}

std::string GameSavingManager::SaveCurrentGameWithName(std::string_view gameTitle, engine::World& world) {
  return SaveGame(CurrentLayout(gameTitle, world), world);
}

std::string GameSavingManager::SaveGame(const match::SavedGameInfo& game, engine::World& world) {
  // Runs before anything is written, so a refused title leaves the store as it was.
  if (std::string refusal = CheckTitle(game.gameTitle, world); !refusal.empty()) return refusal;
  const std::string document = SavedGameDocument::Write(game);
  match::SavedGameInfo readBack;
  // Trial reading: a document that Read would refuse is reported now, before it can replace a good
  // layout stored under the same title.
  if (std::string error = SavedGameDocument::Read(document, readBack); !error.empty()) {
    return "the game " + Quoted(game.gameTitle) + " cannot be saved: " + error;
  }
  std::vector<std::string> titles = GetSavedGamesList(world);
  // Appended even when already listed: saving A, B and A again gives "A|||B|||A".
  titles.push_back(game.gameTitle);
  engine::KeyValueStore& store = world.Get<engine::KeyValueStore>();
  // Both strings are set before the single Save, so that the list and the document are written
  // together.
  store.SetString(game.gameTitle, document);
  store.SetString(data::StoreKeys::ALL_GAME_TITLES, JoinTitles(titles));
  if (!store.Save()) return "the game " + Quoted(game.gameTitle) + " could not be written to the profile";
  return {};
}

std::vector<std::string> GameSavingManager::GetSavedGamesList(engine::World& world) {
  return SplitTitles(world.Get<engine::KeyValueStore>().GetString(data::StoreKeys::ALL_GAME_TITLES));
}

std::optional<match::SavedGameInfo> GameSavingManager::GetSavedGame(std::string_view gameTitle,
                                                                    engine::World& world,
                                                                    std::string* error) {
  // Fills in the reason only when the caller gave a place for it, and returns the nullopt that
  // each failed check passes on.
  auto refuse = [&](const std::string& reason) -> std::optional<match::SavedGameInfo> {
    if (error) *error = "the saved game " + Quoted(gameTitle) + " " + reason;
    return std::nullopt;
  };
  engine::KeyValueStore& store = world.Get<engine::KeyValueStore>();
  if (!store.HasKey(gameTitle)) return refuse("is not stored");
  match::SavedGameInfo game;
  if (std::string reason = SavedGameDocument::Read(store.GetString(gameTitle), game); !reason.empty()) {
    return refuse("cannot be read: " + reason);
  }
  const data::DataModel* catalog = data::DataModel::instance(world);
  if (!catalog) return refuse("cannot be checked: there is no catalogue");
  for (const match::SavedGameItem& item : game.items) {
    // One unknown template refuses the whole layout; no part of it is handed out.
    if (!InCatalog(*catalog, item._templateName)) {
      return refuse("names an object the catalogue does not have: " + Quoted(item._templateName));
    }
  }
  return game;
}

void GameSavingManager::RemoveGame(std::string_view gameTitle, engine::World& world) {
  std::vector<std::string> titles = GetSavedGamesList(world);
  // Only a listed title is a layout's key: any other key belongs to the rest of the profile.
  if (std::erase(titles, gameTitle) == 0) return;
  engine::KeyValueStore& store = world.Get<engine::KeyValueStore>();
  // std::erase removed every copy of the title, so "A|||B|||A" without A is stored as "B".
  store.SetString(data::StoreKeys::ALL_GAME_TITLES, JoinTitles(titles));
  store.DeleteKey(gameTitle);
  store.Save();
}

std::string GameSavingManager::LoadGame(std::string_view gameTitle, engine::World& world) {
  std::string error;
  std::optional<match::SavedGameInfo> game = GetSavedGame(gameTitle, world, &error);
  if (!game) return error;
  // Logged before the map is looked up, so an unknown scene name shows in the log too.
  world.logger().Write(engine::LogLevel::Info, "sceneName = " + game->sceneName);
  const std::optional<data::MapID> map = MapIgnoringCase(game->sceneName);
  if (!map) {
    return "the saved game " + Quoted(gameTitle) + " is on an unknown map " + Quoted(game->sceneName);
  }
  net::MultiplayerController* connection = net::MultiplayerController::instance(world);
  if (!connection) return "the saved game " + Quoted(gameTitle) + " cannot start: no connection layer";
  // Map, room name and layout are put in place before the room is asked for, since that call is
  // given nothing but the number of players.
  connection->selectedMapID = *map;
  connection->newGameRoomName = std::string(gameTitle);
  // The move empties game, so its scene name had to be looked up before this point.
  world.Get<match::GameControllerState>().gameConfigData.savedGame = std::move(*game);
  connection->CreateRoomWithSelectedParams(LOADED_ROOM_PLAYERS);
  return {};
}

}  // namespace sandbox
