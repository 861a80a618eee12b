#pragma once

#include <cstdint>
#include <string>

#include "core/Event.h"
#include "engine/WorldSystem.h"

namespace engine {
class World;
}

namespace data {

// What the remote configuration keeps for the whole run of a world, whichever menus come and go.
class RemoteConfigState : public engine::WorldService {
 public:
  explicit RemoteConfigState(engine::World&) {}

  // The accepted document's text; empty until one arrived.
  std::string cachedResponse;
  // A fetch is on its way, numbered; an answer for an earlier number comes too late.
  bool fetching = false;
  uint64_t attempt = 0;
  double deadline = 0;
  // The document for the menu's components, each time a menu is built.
  core::Event<const std::string&> ConfigsLoaded;
  // The document ConfigsLoaded handed over last in this run; empty before the first.
  std::string loadedResponse;

  void HandOut(const std::string& document) {
    loadedResponse = document;
    ConfigsLoaded.Invoke(loadedResponse);
  }
};

}  // namespace data
