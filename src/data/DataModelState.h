#pragma once

#include "core/Event.h"
#include "engine/WorldSystem.h"

namespace engine {
class World;
}

namespace data {

// What the catalogue keeps for the whole run of a world, whichever DataModel copies come and go.
class DataModelState : public engine::WorldService {
 public:
  explicit DataModelState(engine::World&) {}

  bool isAndroid = false;
  bool isIOS = false;
  bool isPrefabsLoaded = false;  // the one-time preparation has run in this world
  core::Event<> PrefabsLoaded;
};

}  // namespace data
