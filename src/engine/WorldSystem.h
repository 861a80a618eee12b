#pragma once

namespace engine {

class World;

// A per-world engine service (physics, store, audio, ...), created on first use by World::Get.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

// A service that takes part in the frame. The world calls these in the frame order:
// FrameStart; per physics step FixedStep (after the components' FixedUpdate); Network (after the
// physics steps, before Update); AfterUpdate (after Update and the routines); AfterLateUpdate
// (after LateUpdate; state streams are written here); Flush (outgoing messages); FrameEnd (after
// destroyed objects are gone).
class WorldSystem : public WorldService {
 public:
  virtual void FrameStart() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void Network() {}
  virtual void AfterUpdate() {}
  virtual void AfterLateUpdate() {}
  virtual void Flush() {}
  virtual void FrameEnd() {}
};

}  // namespace engine
