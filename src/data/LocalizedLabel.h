#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace data {

// A label whose text comes from the interface's language by key: on its first frame (or at
// SetTextByKey) the Text widget of its object gets the text and, unless saveMyFont, the language's font.
// Without a manager the English table serves.
class LocalizedLabel : public engine::Component {
 public:
  std::string localizationKey;
  bool saveMyFont = false;

  void Start() override;
  void SetTextByKey(std::string_view key);
};

}  // namespace data
