/*
 * Fills a room with its starting vehicles from one client and marks the room so that a later Start
 * leaves it alone.
 */
#include "vehicles/VehiclePlacer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "service/client/NetworkClient.h"

namespace vehicles {

void VehiclePlacer::Start() {
  service::NetworkClient* client = world().Find<service::NetworkClient>();
  if (!client || !client->IsMasterClient() || world().Setting("vehicles.place", "true") == "false") return;
  const service::NetRoom* room = client->CurrentRoom();
  if (!room || room->properties.Find(PLACED_KEY)) return;
  service::PropertyTable placed;
  placed.Set(PLACED_KEY, true);
  // The mark is sent before the spawning, so a null spot passed over below is not tried again.
  client->SetRoomProperties(std::move(placed));
  // Unpaired entries are ignored: 5 templates with 3 spots give 3 vehicles.
  const size_t count = std::min(vehicles.size(), spots.size());
  for (size_t i = 0; i < count; ++i) {
    if (!spots[i]) continue;
    client->InstantiateSceneObject(vehicles[i], spots[i]->position(), spots[i]->rotation());
  }
}

}  // namespace vehicles
