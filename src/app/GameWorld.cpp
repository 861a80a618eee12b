/*
 * Sets up a playable world from a configuration and checks whether a map offers a mode. Creation
 * goes in a fixed order: settings, world, component types, transport maker, scene loader and last
 * the menu scene, which depends on what came before. The map check needs no world, as it loads the
 * catalogue by itself.
 */
#include "app/GameWorld.h"

#include <algorithm>
#include <optional>

#include "app/GameModeNames.h"

#include "app/GameComponents.h"
#include "data/Catalog.h"
#include "data/MapID.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/EnetClientTransport.h"
#include "service/client/NetworkClient.h"

namespace app {

std::string DefaultContentDir() {
  return ROOSTER_CONTENT_DIR;
}

std::unique_ptr<engine::World> CreateGameWorld(const GameWorldConfig& config) {
  engine::WorldConfig worldConfig{.name = config.name, .seed = config.seed, .settings = config.settings};
  // Written after the settings are copied, so contentDir wins over a "content.dir" among them.
  worldConfig.settings["content.dir"] = config.contentDir.empty() ? DefaultContentDir() : config.contentDir;
  auto world = std::make_unique<engine::World>(std::move(worldConfig));
  world->logger().SetMinimumLevel(config.logLevel);
  app::RegisterGameComponents(world->Get<engine::ComponentRegistry>());
  // The relay of "net.server" is reached over ENet.
  net::MultiplayerController::UseTransportMaker(
      *world, [](std::string_view address) -> std::unique_ptr<service::ClientTransport> {
        const std::optional<service::EnetClientSettings> settings =
            service::EnetClientSettings::FromAddress(address);
        // An address that does not parse yields no transport instead of an exception.
        if (!settings) return nullptr;
        return std::make_unique<service::EnetClientTransport>(*settings);
      });
  // Views placed in scenes need the client's "NetView" component type.
  world->Get<service::NetworkClient>();
  // Must be set before LoadScene below, which builds the menu through it.
  world->SetSceneLoader([](engine::World& w, std::string_view sceneName) {
    if (!w.Get<engine::Templates>().BuildScene(sceneName)) return false;
    // Only a scene named after a map gets the match systems, and only if it brought no
    // GameController, so there are never two. The menu is left as built.
    if (data::MapIDFromName(sceneName) && !w.FindObjectOfType<match::GameController>()) {
      return engine::Templates::Spawn(w, MATCH_SYSTEMS_TEMPLATE) != nullptr;
    }
    return true;
  });
  world->LoadScene(net::MultiplayerController::MENU_SCENE);
  return world;
}

// The problems are checked in order: catalogue, map, mode. An empty text means the pair is
// playable.
std::string MapModeProblem(const std::string& contentDir, data::MapID map, core::GameMode mode) {
  const std::string mapName(data::MapIDName(map));
  data::Catalog catalog;
  if (std::string error = catalog.Load(contentDir.empty() ? DefaultContentDir() : contentDir);
      !error.empty()) {
    return "the catalogue is refused: " + error;
  }
  const data::Map* entry = nullptr;
  for (const auto* maps : {&catalog.Maps, &catalog.ZombieMaps}) {
    for (const data::Map& candidate : *maps) {
      // The first entry with this ID wins, with Maps searched before ZombieMaps; later duplicates
      // are ignored.
      if (!entry && candidate.mapID == map) entry = &candidate;
    }
  }
  if (!entry) return "the catalogue has no map " + mapName;
  const std::vector<core::GameMode>& modes = entry->compModes;
  if (std::find(modes.begin(), modes.end(), mode) != modes.end()) return "";
  std::string offered;
  for (const core::GameMode offeredMode : modes) {
    offered += (offered.empty() ? "" : ", ") + std::string(GameModeName(offeredMode));
  }
  return mapName + " is not a " + std::string(GameModeName(mode)) + " map; it offers " +
         (offered.empty() ? "no mode" : offered);
}

}  // namespace app
