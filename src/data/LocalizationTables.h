#pragma once

#include <span>
#include <string_view>

namespace data {

// One text of a language's table.
struct LocalizedString {
  std::string_view key;
  std::string_view text;
};

// The interface texts compiled into the game, the same keys in the same order in each language.
std::span<const LocalizedString> EnglishStrings();
std::span<const LocalizedString> RussianStrings();

}  // namespace data
