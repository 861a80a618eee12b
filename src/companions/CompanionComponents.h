#pragma once

namespace engine {
class ComponentRegistry;
}

namespace companions {

// Makes the companion components available to scene and template files under their class names:
// "BotController" and "InvZombie" (their fields by name, "dieSound" as a clip name), "BotAnimEvents",
// "DragonFireAttackEvents", "ZombieManager" (placed beside a "NetView"), "Bodyguard" (its fields by
// name), "SantaGirlBodyguard" and "BodyguardsWidget" (its buttons, list and icon by path, the list
// button's template by name).
void RegisterCompanionComponents(engine::ComponentRegistry& registry);

}  // namespace companions
