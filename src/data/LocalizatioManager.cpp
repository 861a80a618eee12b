/*
 * Finds interface texts by key in the compiled tables and decides which language they come from.
 * The free functions work with or without a live manager: InterfaceLanguage asks the manager first
 * and otherwise uses ChosenLanguage, the same choice Awake stores. InterfaceText then fills the
 * "{}" places, while GetStringByKey serves labels and logs missing keys.
 */
#include "data/LocalizatioManager.h"

#include "data/LocalizationTables.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace data {

std::optional<std::string_view> LocalizedText(LanguageKey language, std::string_view key) {
  // A linear scan in which the first match wins; the view returned is the entry's own, not a copy.
  for (const LocalizedString& entry :
       language == LanguageKey::Russian ? RussianStrings() : EnglishStrings()) {
    if (entry.key == key) return entry.text;
  }
  return std::nullopt;
}

namespace {

// The setting "game.language" when it names a table's language, otherwise Russian on a Russian device and
// English on every other.
LanguageKey ChosenLanguage(engine::World& world) {
  if (const std::optional<LanguageKey> key =
          LanguageKeyFromName(world.Setting(LocalizatioManager::LANGUAGE_SETTING)))
    return *key;
  return DeviceLanguage(world) == SystemLanguage::Russian ? LanguageKey::Russian : LanguageKey::English;
}

}  // namespace

LanguageKey InterfaceLanguage(engine::World& world) {
  const LocalizatioManager* manager = LocalizatioManager::instance(world);
  return manager ? manager->currentLangKey() : ChosenLanguage(world);
}

std::string InterfaceText(engine::World& world, std::string_view key,
                          std::initializer_list<std::string_view> values) {
  std::string text(LocalizedText(InterfaceLanguage(world), key).value_or(key));
  size_t at = 0;
  for (std::string_view value : values) {
    // The search goes on behind the inserted value, so a "{}" inside a value is never filled: "{}
    // of {}" with "3" and "10" becomes "3 of 10". Surplus values are dropped and surplus "{}"
    // stay.
    at = text.find("{}", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

LocalizatioManager* LocalizatioManager::instance(engine::World& world) {
  return world.Singleton<LocalizatioManager>();
}

void LocalizatioManager::Awake() {
  // A copy that cannot register must return here, before it marks its object to outlive scene
  // loads.
  if (!world().RegisterSingleton<LocalizatioManager>(*this)) {
    world().Destroy(gameObject());
    return;
  }
  world().DontDestroyOnLoad(gameObject());
  currentLangKey_ = ChosenLanguage(world());
  const std::string chosen = world().Setting(LANGUAGE_SETTING);
  // Checked only for the warning, since ChosenLanguage has already fallen back silently.
  if (!chosen.empty() && !LanguageKeyFromName(chosen)) {
    world().logger().Write(engine::LogLevel::Warning, "setting " + std::string(LANGUAGE_SETTING) + " \"" +
                                                          chosen +
                                                          "\" is neither English nor Russian; the device's "
                                                          "language decides");
  }
}

std::string LocalizatioManager::GetStringByKey(std::string_view key) {
  if (const std::optional<std::string_view> text = LocalizedText(currentLangKey_, key))
    return std::string(*text);
  // emplace reports true only for a key new to the set, which limits the warning to one per key.
  if (missingLogged_.emplace(key).second) {
    world().logger().Write(engine::LogLevel::Warning, "no interface text \"" + std::string(key) + "\"");
  }
  return std::string(key);
}

const std::string& LocalizatioManager::GetLocalizedFont() const {
  return currentLangKey_ == LanguageKey::Russian ? RuFont.font : EnFont.font;
}

}  // namespace data
