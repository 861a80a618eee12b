/*
 * Registers MultiplayerController under its scene-file name and binds serviceGameVersion as a
 * field that scene files can set.
 */
#include "net/NetComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "net/MultiplayerController.h"

namespace net {

void RegisterNetComponents(engine::ComponentRegistry& registry) {
  registry.Register<MultiplayerController>("MultiplayerController")
      .Field("serviceGameVersion", &MultiplayerController::serviceGameVersion);
}

}  // namespace net
