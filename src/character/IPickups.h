#pragma once

#include "engine/World.h"

namespace engine {
class GameObject;
}

namespace character {

class CharacterMotor;

// The pickups every client has its own copy of, as a character takes them: the bonus generator
// implements it and registers as the world's IPickups while its scene lasts.
class IPickups {
 public:
  // The world's pickups, or null.
  static IPickups* Of(engine::World& world) { return world.Singleton<IPickups>(); }

  virtual ~IPickups() = default;

  // Our character `taker` has taken `pickup`: it goes here, and the other clients are told to remove
  // their copies. False for a pickup it does not know (it only lies in this world).
  virtual bool Take(engine::GameObject& pickup, CharacterMotor& taker) = 0;
};

}  // namespace character
