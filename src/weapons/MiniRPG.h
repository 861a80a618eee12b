#pragma once

#include "weapons/SyncShootGun.h"

namespace engine {
class GameObject;
}

namespace weapons {

// A shoulder rocket launcher: each shot event of its holder reloads an empty launcher or, on the
// holder's client, sends one rocket from pivot 0 toward the aim point; the rocket in the barrel
// shows while rounds are left.
class MiniRPG : public SyncShootGun {
 public:
  engine::GameObject* missileInBarrel = nullptr;

  void PushBullet() override;
  void ShootFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSince) override;
};

}  // namespace weapons
