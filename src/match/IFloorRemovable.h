#pragma once

#include <cstdint>

namespace match {

// A fallen object that the out-of-map floor (FloorTrigger) removes: implemented next to Component by
// the vehicle base and by the sandbox object. The floor asks only the owning client's copy, so each
// fallen object is removed once.
class IFloorRemovable {
 public:
  // A sandbox car is both; the vehicle rule comes first.
  enum class Kind : uint8_t { Vehicle = 0, SandboxObject = 1 };

  virtual ~IFloorRemovable() = default;

  virtual Kind floorRemovableKind() const = 0;
  // Whether this client owns the object's network identity.
  virtual bool IsOwnedLocally() const = 0;
  // A vehicle has its damage receiver take Damage(10000, 0), so it is wrecked the usual way; a
  // sandbox object is destroyed over the network.
  virtual void RemoveFallenObject() = 0;
};

}  // namespace match
