#pragma once

#include <string>

#include "core/IDestroyable.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace match {

// A breakable crate of the map (not networked: every client has its own). Any damage breaks it on
// the client that dealt it, which asks the bonus generator to drop a loot item there for everybody;
// each other client's copy breaks when that news arrives (AmmoGenerator). Broken, it hides its crate,
// shows its effect and is gone a second later; it cannot be healed.
class LootBox : public engine::Component, public core::IDestroyable {
 public:
  static constexpr double REMOVE_DELAY = 1;

  engine::GameObject* crate = nullptr;
  // Effect template spawned from the object pool where it breaks; none when empty.
  std::string explodeFX;
  int hp = 1;
  // Its loot has been dropped (on this client).
  bool lootDropped = false;

  void ApplyDamage(float damage, int attackerViewId) override;
  void ApplyHeal(float) override {}

  // Hides the crate, shows the effect and removes the object shortly; once.
  void Break();

 private:
  bool broken_ = false;
};

}  // namespace match
