#pragma once

#include "core/VehicleType.h"
#include "engine/Component.h"

namespace engine {
class Transform;
}

namespace character {

class CharacterMotor;

// A vehicle with one seat, as the character that rides it sees it. The vehicles implement it; the
// character finds it among the ancestors of a boarding sensor, or by the vehicle's view id.
class IPlayerSittableVehicle : public engine::Component {
 public:
  virtual core::VehicleType VehicleKind() const = 0;
  virtual int VehicleViewId() const = 0;
  // Intact and nobody on the seat.
  virtual bool AreFreeForSitting() = 0;
  // Where the rider sits; null: at the vehicle's own origin.
  virtual engine::Transform* SeatPivot() const = 0;
  // Every client, as the character sits down: true when the seat is the player's here, either given
  // to it by the master client or, with `claim` (the state a joining player was told), free.
  virtual bool OnPlayerSitMe(CharacterMotor& player, bool claim) = 0;
  // Every client, as the character gets off.
  virtual void OnPlayerLeaveMe(CharacterMotor& player) = 0;
};

}  // namespace character
