#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class World;
}

namespace data {

// The languages the game's text tables have.
enum class LanguageKey : uint8_t { English = 0, Russian = 1 };

// The languages a label may carry its own text for, and every other one.
enum class SystemLanguage : uint8_t { English, Russian, Spanish, Portuguese, French, German, Other };

// "English" or "Russian", as the setting "game.language" names them; nothing for any other text.
std::optional<LanguageKey> LanguageKeyFromName(std::string_view name);

// A language by its English name ("Russian", "Ukrainian"...), as the setting "device.language" names it.
SystemLanguage SystemLanguageFromName(std::string_view name);
// A language by a locale as the environment gives it ("ru_RU.UTF-8", "de", "C"); "C", "POSIX" and an
// empty locale are English.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// The device's system language: the setting "device.language" when set, otherwise the environment's
// locale (LC_ALL, LC_MESSAGES, then LANG).
SystemLanguage DeviceLanguage(engine::World& world);

}  // namespace data
