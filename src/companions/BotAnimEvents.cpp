/*
 * Passes the animation's named event on to the bot, doing nothing while no bot is known.
 */
#include "companions/BotAnimEvents.h"

#include "companions/BotController.h"
#include "engine/GameObject.h"

namespace companions {

void BotAnimEvents::Awake() {
  ExposeMethod("AttackEvent", [this] {
    if (myBot) myBot->DamageTarget();
  });
}

void BotAnimEvents::Start() {
  if (!myBot) myBot = GetComponentInParent<BotController>();
}

}  // namespace companions
