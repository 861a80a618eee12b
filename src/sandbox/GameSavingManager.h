#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/GameConfigData.h"

namespace engine {
class World;
}

namespace sandbox {

// The saved sandbox layouts of the world's key-value store. Each layout is a SavedGameDocument kept
// under its title; the titles, in saving order, are one string under "all_game_titles", joined by
// TITLES_SEPARATOR. A title may be listed more than once (saving again under a used title replaces its
// layout and lists it again).
//
// A save writes the layout and the new list to the store in one transaction, so a process killed while
// saving finds either both or the previous list and layouts. Titles that would break the list or another
// key of the profile are refused: the empty title, one holding '|' (it could merge with the separator),
// "all_game_titles" and any key of the store that is not a saved layout.
//
// Operations that can fail give the reason, naming the title, and change nothing.
class GameSavingManager {
 public:
  static constexpr std::string_view TITLES_SEPARATOR = "|||";
  // Players of a room made from a layout.
  static constexpr int LOADED_ROOM_PLAYERS = 10;

  // The layout of the running scene under that title: every sandbox object present, free, held or
  // thrown, whoever owns it, in the world's order, with its place and Euler angles.
  static match::SavedGameInfo CurrentLayout(std::string_view gameTitle, engine::World& world);
  // Saves CurrentLayout under the title. Empty on success, else the refusal.
  static std::string SaveCurrentGameWithName(std::string_view gameTitle, engine::World& world);
  // Stores `game` (its gameTitle as the key) and lists its title. Empty on success, else the refusal.
  static std::string SaveGame(const match::SavedGameInfo& game, engine::World& world);
  // The listed titles in stored order.
  static std::vector<std::string> GetSavedGamesList(engine::World& world);
  // The layout stored under the title, when it reads and names only templates of the catalogue;
  // otherwise nullopt, with the reason in `error`.
  static std::optional<match::SavedGameInfo> GetSavedGame(std::string_view gameTitle, engine::World& world,
                                                          std::string* error = nullptr);
  // Unlists every occurrence of the title and deletes its layout; other titles are left alone. A title
  // that is not listed changes nothing.
  static void RemoveGame(std::string_view gameTitle, engine::World& world);
  // Creates a room named after the title on the layout's map for LOADED_ROOM_PLAYERS players, and
  // hands the layout to the match that starts there (GameConfigData::savedGame). Empty when the
  // creation was asked for, else the refusal (unreadable layout, unknown map, no connection layer).
  static std::string LoadGame(std::string_view gameTitle, engine::World& world);

 private:
  static std::vector<std::string> SplitTitles(std::string_view list);
  static std::string JoinTitles(const std::vector<std::string>& titles);
  static std::string CheckTitle(std::string_view gameTitle, engine::World& world);
};

}  // namespace sandbox
