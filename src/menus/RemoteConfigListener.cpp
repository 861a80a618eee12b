/*
 * Passes each configuration document to the subclass as it arrives, or the stored one at Start.
 */
#include "menus/RemoteConfigListener.h"

#include "data/NetworkManager.h"

namespace menus {

void RemoteConfigListener::Awake() {
  configs_ = data::NetworkManager::ConfigsLoaded(world()).Subscribe([this](const std::string& document) {
    heard_ = true;
    OnConfigsLoaded(document);
  });
}

void RemoteConfigListener::Start() {
  const std::string& earlier = data::NetworkManager::loadedResponse(world());
  // Without heard_, a document arriving between Awake and Start would be handled twice.
  if (!heard_ && !earlier.empty()) OnConfigsLoaded(earlier);
}

}  // namespace menus
