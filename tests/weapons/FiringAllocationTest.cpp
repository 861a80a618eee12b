#include <gtest/gtest.h>

#include <cstddef>

#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "weapons/AllocationCounter.h"
#include "weapons/ArmedWorld.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/WeaponsPoolManager.h"

namespace weaponmodeltest {
namespace {

// Once the pool has its bullets, a bullet (spawn and hit test) allocates nothing, and a shot of the
// weapon in hand (pivots, aim, spread, flash, clip count and display) costs no allocation beyond its
// bullet and its shot sound. (The silent audio backend of the tests keeps a log of what it played,
// which allocates now and then.)
TEST(WeaponFiring, AWarmBulletAllocatesNothingAndAShotOfTheWeaponAddsNothingToIt) {
  constexpr int SHOTS = 20;
  ArmedWorld world;
  PlayerWeaponManager& manager = world.SpawnArmed();
  manager.SelectWeapon(AK);
  world.Frames(2);
  BaseWeaponScript& ak = *manager.CurrentWeapon;
  manager.bulletTargetPoint = Vec3(0, 0, 12);  // on the floor, so that every shot hits
  auto warm = [&] {
    for (int shot = 0; shot < SHOTS; ++shot) ak.PushBullet();
    ak.SetAmmo(ak.MAX_AMMO);
    world.Run(1.5f);
  };
  warm();

  weapons::WeaponsPoolManager& pool = *weapons::WeaponsPoolManager::instance(world.world());
  const engine::Transform& muzzle = *ak.bulletPivots[0];
  auto shoot = [&] {
    const engine::Quat towardsTarget =
        engine::Quat::LookRotation(manager.bulletTargetPoint - muzzle.position());
    pool.Shoot(core::BulletType::GunBullet, muzzle.position(), towardsTarget, ak.parentNetView, true)
        ->SetDamage(7);
  };
  size_t before = weaponstest::AllocationCount();
  for (int shot = 0; shot < SHOTS; ++shot) shoot();
  EXPECT_EQ(weaponstest::AllocationCount(), before) << "a pooled bullet and its hit test allocate nothing";
  world.Run(1.5f);

  before = weaponstest::AllocationCount();
  for (int shot = 0; shot < SHOTS; ++shot) {
    shoot();
    ak.shootSound->PlayOneShot(ak.shootSound->clip);
  }
  const size_t projectilesAndSounds = weaponstest::AllocationCount() - before;
  world.Run(1.5f);

  before = weaponstest::AllocationCount();
  for (int shot = 0; shot < SHOTS; ++shot) ak.PushBullet();
  const size_t shots = weaponstest::AllocationCount() - before;
  EXPECT_EQ(shots, projectilesAndSounds);
  EXPECT_EQ(ak.ammo(), ak.MAX_AMMO - SHOTS);
}

}  // namespace
}  // namespace weaponmodeltest
