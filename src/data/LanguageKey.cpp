/*
 * Turns language names and environment locales into the language enums. DeviceLanguage picks the
 * source of the text, the device setting first and the locale variables after it, and hands it to
 * the matching lookup. The two SystemLanguage lookups scan one shared table, by name or by code,
 * with exact, case-sensitive comparison.
 */
#include "data/LanguageKey.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "data/StorageController.h"
#include "engine/World.h"

namespace data {

namespace {

struct Named {
  std::string_view name;
  std::string_view code;  // ISO 639-1
  SystemLanguage language;
};

constexpr std::array<Named, 6> LANGUAGES = {{
    {"English", "en", SystemLanguage::English},
    {"Russian", "ru", SystemLanguage::Russian},
    {"Spanish", "es", SystemLanguage::Spanish},
    {"Portuguese", "pt", SystemLanguage::Portuguese},
    {"French", "fr", SystemLanguage::French},
    {"German", "de", SystemLanguage::German},
}};

}  // namespace

std::optional<LanguageKey> LanguageKeyFromName(std::string_view name) {
  if (name == "English") return LanguageKey::English;
  if (name == "Russian") return LanguageKey::Russian;
  return std::nullopt;
}

SystemLanguage SystemLanguageFromName(std::string_view name) {
  for (const Named& named : LANGUAGES) {
    if (named.name == name) return named.language;
  }
  return SystemLanguage::Other;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX") {
    return SystemLanguage::English;
  }
  // Cut at the first separator, "pt_BR.UTF-8" and "pt-BR" both give "pt"; with no separator,
  // substr takes the whole text.
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
  for (const Named& named : LANGUAGES) {
    if (named.code == code) return named.language;
  }
  return SystemLanguage::Other;
}

SystemLanguage DeviceLanguage(engine::World& world) {
  const std::string setting = world.Setting(StorageController::LANGUAGE_SETTING);
  // A setting outside the table gives Other here, and the environment is not asked.
  if (!setting.empty()) return SystemLanguageFromName(setting);
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, so the next one is tried.
    if (value && *value) return SystemLanguageFromLocale(value);
  }
  return SystemLanguage::English;
}

}  // namespace data
