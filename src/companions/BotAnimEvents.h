#pragma once

#include "engine/Component.h"

namespace companions {

class BotController;

// Beside a bot's animator: the attack clip's event "AttackEvent" reaches the bot's DamageTarget.
class BotAnimEvents : public engine::Component {
 public:
  // Found on this object or above it on the first frame when not set.
  BotController* myBot = nullptr;

  void Awake() override;
  void Start() override;
};

}  // namespace companions
