/*
 * Picks one of the label's own texts by language and writes it to the Text widget once, in Start.
 * LabelLanguage names the language, TextFor maps it to a field, and the font comes separately from
 * the manager.
 */
#include "data/LocalizedLabel2.h"

#include <optional>

#include "data/LocalizatioManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace data {

const std::string& LocalizedLabel2::TextFor(SystemLanguage language) const {
  const std::string* own = nullptr;
  switch (language) {
    case SystemLanguage::Russian:
      own = &russianText;
      break;
    case SystemLanguage::Spanish:
      own = &spanishText;
      break;
    case SystemLanguage::Portuguese:
      own = &portugueseText;
      break;
    case SystemLanguage::French:
      own = &frenchText;
      break;
    case SystemLanguage::German:
      own = &germanText;
      break;
    case SystemLanguage::English:
    case SystemLanguage::Other:
      break;
  }
  // English and Other leave the pointer null and so share the fallback with an empty translation;
  // englishText itself may be empty.
  return own && !own->empty() ? *own : englishText;
}

namespace {

// The player's choice of language where one is set, so that a menu never mixes languages; otherwise the
// device's.
SystemLanguage LabelLanguage(engine::World& world) {
  if (const std::optional<LanguageKey> chosen =
          LanguageKeyFromName(world.Setting(LocalizatioManager::LANGUAGE_SETTING))) {
    return *chosen == LanguageKey::Russian ? SystemLanguage::Russian : SystemLanguage::English;
  }
  return DeviceLanguage(world);
}

}  // namespace

void LocalizedLabel2::Start() {
  auto* label = GetComponent<engine::Text>();
  if (!label) return;
  label->text = TextFor(LabelLanguage(world()));
  LocalizatioManager* manager = LocalizatioManager::instance(world());
  // The manager knows only two languages: with no setting, a French device shows frenchText in
  // EnFont, unless SetLanguageKey changed the manager's language.
  if (!saveMyFont && manager) label->font = manager->GetLocalizedFont();
}

}  // namespace data
