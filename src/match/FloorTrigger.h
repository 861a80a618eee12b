#pragma once

#include "engine/Component.h"

namespace match {

// The out-of-map floor: put it on a trigger collider below the playable area. What falls in is
// removed by the client that owns it (see IFloorRemovable); characters (colliders tagged "Player")
// are never touched, and anything else is left alone.
class FloorTrigger : public engine::Component {
 public:
  static constexpr const char* PLAYER_TAG = "Player";

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace match
