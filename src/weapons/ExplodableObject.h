#pragma once

#include "core/IDestroyable.h"
#include "engine/Component.h"

namespace core {
class NetView;
}

namespace weapons {

// A networked scene object that blows up after taking enough damage. Its hit points are counted on
// each client apart, from the damage that client applies itself (the shooter's own bullets), so it
// explodes when one client's damage reaches its hit points; that client sends "Explode" to all, every
// client shows the blast, and the object's owner destroys it 2 s later.
class ExplodableObject : public engine::Component, public core::IDestroyable {
 public:
  static constexpr float DESTROY_DELAY = 2;
  // How long the plain-spawned blast stays.
  static constexpr float BLAST_SECONDS = 3;

  float _hp = 40;

  void Awake() override;

  void ApplyDamage(float damage, int attackerViewId) override;
  void ApplyHeal(float val) override;

 private:
  void ExplodeRPC();
  void DestroyByOwner();

  core::NetView* view_ = nullptr;
};

}  // namespace weapons
