#pragma once

namespace engine {
class ComponentRegistry;
}

namespace companions {

// Makes the companion components available to scene and template files under their class names:
// "BotController" and "InvZombie" (their fields by name, "dieSound" as a clip name), "BotAnimEvents",
// "DragonFireAttackEvents" and "ZombieManager" (placed beside a "NetView").
void RegisterCompanionComponents(engine::ComponentRegistry& registry);

}  // namespace companions
