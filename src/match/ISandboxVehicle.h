#pragma once

namespace match {

// A vehicle as the sandbox sees it: implemented next to Component by the vehicle base, so that the
// sandbox counts the vehicles of the scene against the arena's maxVehiclesCount, leaves occupied ones
// alone and switches a held one's own physics off.
class ISandboxVehicle {
 public:
  virtual ~ISandboxVehicle() = default;

  // Somebody sits on the seat.
  virtual bool IsOccupied() const = 0;
  // The vehicle's own physics: driven (on) or asleep (off).
  virtual void EnablePhysics(bool enable) = 0;
};

}  // namespace match
