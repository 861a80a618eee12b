#include "data/LocalizatioManager.h"

#include "data/LocalizationTables.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace data {

std::optional<std::string_view> LocalizedText(LanguageKey language, std::string_view key) {
  for (const LocalizedString& entry :
       language == LanguageKey::Russian ? RussianStrings() : EnglishStrings()) {
    if (entry.key == key) return entry.text;
  }
  return std::nullopt;
}

LocalizatioManager* LocalizatioManager::instance(engine::World& world) {
  return world.Singleton<LocalizatioManager>();
}

void LocalizatioManager::Awake() {
  if (!world().RegisterSingleton<LocalizatioManager>(*this)) {
    world().Destroy(gameObject());
    return;
  }
  world().DontDestroyOnLoad(gameObject());
  const std::string chosen = world().Setting(LANGUAGE_SETTING);
  if (const std::optional<LanguageKey> key = LanguageKeyFromName(chosen)) {
    currentLangKey_ = *key;
    return;
  }
  if (!chosen.empty()) {
    world().logger().Write(engine::LogLevel::Warning, "setting " + std::string(LANGUAGE_SETTING) + " \"" +
                                                          chosen +
                                                          "\" is neither English nor Russian; the device's "
                                                          "language decides");
  }
  currentLangKey_ =
      DeviceLanguage(world()) == SystemLanguage::Russian ? LanguageKey::Russian : LanguageKey::English;
}

std::string LocalizatioManager::GetStringByKey(std::string_view key) {
  if (const std::optional<std::string_view> text = LocalizedText(currentLangKey_, key))
    return std::string(*text);
  if (missingLogged_.emplace(key).second) {
    world().logger().Write(engine::LogLevel::Warning, "no interface text \"" + std::string(key) + "\"");
  }
  return std::string(key);
}

const std::string& LocalizatioManager::GetLocalizedFont() const {
  return currentLangKey_ == LanguageKey::Russian ? RuFont.font : EnFont.font;
}

}  // namespace data
