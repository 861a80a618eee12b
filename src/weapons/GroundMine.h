#pragma once

#include "weapons/ArmGrenade.h"

namespace core {
class NetView;
}

namespace weapons {

// A placed mine, a networked object owned by whoever placed it. When something that takes damage
// steps into its trigger it explodes: the blast effect on every client; the damage and the networked
// destroy of the mine on the owner's client only, credited to the owner's player.
class GroundMine : public ArmGrenade {
 public:
  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  core::NetView* view_ = nullptr;
  bool exploded_ = false;
};

}  // namespace weapons
