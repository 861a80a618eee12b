#pragma once

#include <cstdint>

#include "core/Event.h"
#include "engine/WorldSystem.h"

namespace engine {
class World;
}

namespace sandbox {

class InventoryObject;

// The sandbox's per-world news: a sandbox object has been created (placed, spawned by the network or
// rebuilt from a saved layout).
class SandboxState : public engine::WorldService {
 public:
  explicit SandboxState(engine::World&) {}

  core::Event<InventoryObject&> CreatedEvent;
  // Sandbox objects created in this world so far; each takes the next number as its createdOrder.
  uint64_t createdCount = 0;
};

}  // namespace sandbox
