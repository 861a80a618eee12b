#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "match/GameConfigData.h"

namespace sandbox {

// The text of a saved sandbox layout, as it is kept in the key-value store under its title. The writer
// makes one line:
//   { "scene_name": "Dust2","custom_game_title": "Castle game_02:05:09","objects": [{"catId": 0,"id": 3,
//   "prefab": "Crate","px": 1.5,"py": 0,"pz": -2.25,"rx": 0,"ry": 90,"rz": 0},]}
// every entry, the last one too, followed by a comma. Numbers have at most 7 significant digits, in the
// scientific form ("8.537736E-07") below 1E-04 and from 1E+07 on; a double quote or a backslash inside a
// string is written after a backslash, a control character as its \u escape.
//
// The reader takes any JSON object with these keys, in any order, with a comma allowed before a closing
// bracket or brace. A missing or unreadable number reads 0 ("id" and "catId" are bytes: outside 0..255
// they read 0), a missing string reads empty. Text that is not such a JSON object, longer than
// MAX_TEXT_SIZE, nested deeper than MAX_DEPTH or with more than MAX_OBJECTS objects is refused.
class SavedGameDocument {
 public:
  static constexpr size_t MAX_TEXT_SIZE = 1 << 20;
  static constexpr int MAX_DEPTH = 8;
  static constexpr size_t MAX_OBJECTS = 4096;

  static std::string Write(const match::SavedGameInfo& game);
  // Empty on success, with `game` filled; otherwise the reason, and `game` is left as it was.
  static std::string Read(std::string_view text, match::SavedGameInfo& game);
};

}  // namespace sandbox
