/*
 * Ties the sandbox's component classes, and the fields a template may set on them, to the names
 * used in template files.
 */
#include "sandbox/SandboxComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "sandbox/InventaryWidget.h"
#include "sandbox/InventoryCarObject.h"
#include "sandbox/InventoryObject.h"
#include "sandbox/PlayerInventaryManager.h"

namespace sandbox {

// The strings belong to the template format: renaming a class or member in C++ must leave them
// alone, or the template files have to change as well.
void RegisterSandboxComponents(engine::ComponentRegistry& registry) {
  registry.Register<InventoryObject>("InventoryObject")
      .Field("hp", &InventoryObject::hp)
      .Field("shouldDeselectAfterCreation", &InventoryObject::shouldDeselectAfterCreation)
      .Field("isPhysicsObject", &InventoryObject::isPhysicsObject)
      .Field("isSelectable", &InventoryObject::isSelectable)
      .Field("raycastGroundForSpawnPoint", &InventoryObject::raycastGroundForSpawnPoint)
      .Field("itemIcon", &InventoryObject::itemIcon);
  // PlayerInventaryManager::Placeable looks for this name and "InventoryMotoObject" among a
  // template's components, so the names must stay in step.
  registry.Register<InventoryCarObject>("InventoryCarObject")
      .Field("hp", &InventoryCarObject::hp)
      .Field("isSelectable", &InventoryCarObject::isSelectable);
  registry.Register<InventoryMotoObject>("InventoryMotoObject")
      .Field("hp", &InventoryMotoObject::hp)
      .Field("isSelectable", &InventoryMotoObject::isSelectable);
  registry.Register<InventaryWidget>("InventaryWidget");
  // The pivot may be left unset; Awake then creates one.
  registry.Register<PlayerInventaryManager>("PlayerInventaryManager")
      .Field("itemPivotContainer", &PlayerInventaryManager::itemPivotContainer);
}

}  // namespace sandbox
