#pragma once

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "data/LanguageKey.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace data {

// A font of the interface, by the name the renderer knows it by ("" is its default face).
struct LocFont {
  std::string font;
};

// The text of `key` in a language's table, when the table has it.
std::optional<std::string_view> LocalizedText(LanguageKey language, std::string_view key);

// The interface's language: the live manager's, otherwise chosen as a manager chooses it when it wakes.
LanguageKey InterfaceLanguage(engine::World& world);
// For texts a screen writes itself (notices, refusals): the interface language's text of `key`, its "{}"
// replaced by the values in turn; the key itself when the table lacks it.
std::string InterfaceText(engine::World& world, std::string_view key,
                          std::initializer_list<std::string_view> values);
inline std::string InterfaceText(engine::World& world, std::string_view key, std::string_view value = {}) {
  return InterfaceText(world, key, {value});
}

// The interface's language: its texts by key and the font that suits it. One lives in the menu scene and
// survives scene loads; a copy that comes with a later load of that scene destroys itself. The language
// is chosen once, when it wakes: the setting "game.language" ("English" or "Russian") when set, otherwise
// Russian on a device whose system language is Russian and English on every other.
class LocalizatioManager : public engine::Component {
 public:
  static constexpr std::string_view LANGUAGE_SETTING = "game.language";

  // The live manager of the world, or null.
  static LocalizatioManager* instance(engine::World& world = engine::World::Current());

  LocFont EnFont;
  LocFont RuFont;

  void Awake() override;

  LanguageKey currentLangKey() const { return currentLangKey_; }
  void SetLanguageKey(LanguageKey key) { currentLangKey_ = key; }
  // The current language's text for `key`; a key the table lacks comes back as itself (logged once), so
  // that a label shows what is missing rather than nothing.
  std::string GetStringByKey(std::string_view key);
  // RuFont's font while the language is Russian, otherwise EnFont's.
  const std::string& GetLocalizedFont() const;

 private:
  LanguageKey currentLangKey_ = LanguageKey::English;
  std::set<std::string, std::less<>> missingLogged_;
};

}  // namespace data
