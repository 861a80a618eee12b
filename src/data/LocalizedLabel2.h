#pragma once

#include <string>

#include "data/LanguageKey.h"
#include "engine/Component.h"

namespace data {

// A label carrying its own texts for six languages: on its first frame the Text widget of its object gets
// the one of the language the player chose (the setting "game.language"), else of the device's system
// language (English when that one is empty or the language is another) and, unless saveMyFont and when a
// manager exists, the interface language's font.
class LocalizedLabel2 : public engine::Component {
 public:
  std::string englishText;
  std::string russianText;
  std::string spanishText;
  std::string portugueseText;
  std::string frenchText;
  std::string germanText;
  bool saveMyFont = false;

  void Start() override;
  // The text shown on a device of `language`.
  const std::string& TextFor(SystemLanguage language) const;
};

}  // namespace data
