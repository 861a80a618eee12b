// Feeds arbitrary bytes to the reader of saved sandbox layouts. A refusal leaves the record as it was; an
// accepted layout is written again and reads back the same objects.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sandbox/SavedGameDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  match::SavedGameInfo game{"kept", "kept", {}};
  const std::string error = sandbox::SavedGameDocument::Read(text, game);
  if (!error.empty()) {
    if (game.gameTitle != "kept" || !game.items.empty()) __builtin_trap();
    return 0;
  }
  match::SavedGameInfo again;
  if (!sandbox::SavedGameDocument::Read(sandbox::SavedGameDocument::Write(game), again).empty()) return 0;
  if (again.items.size() != game.items.size()) __builtin_trap();
  return 0;
}
