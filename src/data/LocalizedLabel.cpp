/*
 * Fills the Text widget beside the label from a key, through the live manager or, without one,
 * straight from the English table.
 */
#include "data/LocalizedLabel.h"

#include "data/LocalizatioManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace data {

void LocalizedLabel::Start() {
  if (!localizationKey.empty()) SetTextByKey(localizationKey);
}

void LocalizedLabel::SetTextByKey(std::string_view key) {
  auto* label = GetComponent<engine::Text>();
  if (!label) return;
  if (LocalizatioManager* manager = LocalizatioManager::instance(world())) {
    label->text = manager->GetStringByKey(key);
    if (!saveMyFont) label->font = manager->GetLocalizedFont();
  } else {
    // On this path a missing key shows itself unlogged, and the font stays as it was.
    label->text = std::string(LocalizedText(LanguageKey::English, key).value_or(key));
  }
}

}  // namespace data
