#pragma once

#include "engine/Component.h"

namespace match {

// The out-of-map floor: put it on a trigger collider below the playable area. What falls in is
// removed by the client that owns it (see IFloorRemovable); a character (collider tagged "Player") is
// never removed, but one that fell off the map dies on its owner's client (else it would fall for
// ever, past the positions the network carries, and a battle royale with it alive could not end);
// anything else is left alone.
class FloorTrigger : public engine::Component {
 public:
  static constexpr const char* PLAYER_TAG = "Player";
  // More than any character's hit points.
  static constexpr float FALL_DAMAGE = 10000;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace match
