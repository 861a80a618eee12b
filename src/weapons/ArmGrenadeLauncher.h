#pragma once

#include "weapons/SyncShootGun.h"

namespace engine {
class GameObject;
}

namespace weapons {

// A hold-to-throw launcher: each shot event of its holder throws one grenade, on the holder's
// client, with strength holdStrength * 8 + 5 through the holder ("ThrowBulletRPC"), and ends the
// holder's shooting (one throw per press); every client then throws the pool's grenade of the
// weapon's bullet type from that pose. With no rounds it clicks. The grenade on the launcher shows
// while rounds are left.
class ArmGrenadeLauncher : public SyncShootGun {
 public:
  static constexpr float STRENGTH_PER_HOLD = 8;
  static constexpr float BASE_STRENGTH = 5;
  static constexpr float THROW_TORQUE = 11;

  engine::GameObject* grenadeBulletPlaceholder = nullptr;
  // The value last passed to StartShooting.
  float holdStrength = 0;

  void OnEnable() override;
  void StartShooting(float strength) override;
  void PushBullet() override;
  void ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength) override;
  bool OnFindAmmo() override;

 private:
  void ShowPlaceholder();
};

}  // namespace weapons
