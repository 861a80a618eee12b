#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Component;
class World;

// Book-keeping of one started routine (internal to the engine).
struct RoutineState {
  enum class Wait { None, Frame, Seconds, Until };

  World* world = nullptr;
  RoutineId id;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;  // identity for lookups after the owner is gone
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine, the one to resume
  Wait wait = Wait::None;
  double wakeTime = 0;
  std::function<bool()> until;
  unsigned long long suspendedFrame = 0;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

}  // namespace engine
