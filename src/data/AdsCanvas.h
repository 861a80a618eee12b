#pragma once

#include <string>

#include "core/IDamageReciver.h"
#include "engine/Component.h"

namespace data {

// An advertising board in a map: the first shot (any damage) that reaches it while it has a link
// hides the board and opens the link in the device's browser. Later damage and healing do nothing.
class AdsCanvas : public engine::Component, public core::IDamageReciver {
 public:
  std::string url;
  bool hasOpened = false;

  void Damage(float damage, int attackerViewId) override;
  void Heal(float) override {}
};

}  // namespace data
