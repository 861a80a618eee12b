/*
 * Hands one registry to the registration function of each game module in turn, so that content can
 * name their components. It has to run before a scene is built from content, which is why
 * CreateGameWorld calls it ahead of loading the menu. A module missing from this list stays
 * unknown to the registry unless registered elsewhere.
 */
#include "app/GameComponents.h"

#include "character/CharacterComponents.h"
#include "companions/CompanionComponents.h"
#include "controls/ControlsComponents.h"
#include "data/DataComponents.h"
#include "hud/HudComponents.h"
#include "match/MatchComponents.h"
#include "menus/MenuComponents.h"
#include "net/NetComponents.h"
#include "sandbox/SandboxComponents.h"
#include "vehicles/VehicleComponents.h"
#include "weapons/WeaponComponents.h"

namespace app {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  data::RegisterDataComponents(registry);
  net::RegisterNetComponents(registry);
  match::RegisterMatchComponents(registry);
  sandbox::RegisterSandboxComponents(registry);
  character::RegisterCharacterComponents(registry);
  weapons::RegisterWeaponComponents(registry);
  vehicles::RegisterVehicleComponents(registry);
  controls::RegisterControlsComponents(registry);
  hud::RegisterHudComponents(registry);
  menus::RegisterMenuComponents(registry);
  companions::RegisterCompanionComponents(registry);
}

}  // namespace app
