/*
 * Checks the projectile pool: how many instances wait from the start, which template each kind
 * gives, that spent instances are reused, and what firing costs in allocations. Instances are
 * counted by name whether active or not, so a pool that grows shows up as a higher count. The
 * allocation test warms the pool up first, then measures idle frames and a single line cast to
 * know what a burst may cost.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "core/BulletType.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "weapons/AllocationCounter.h"
#include "weapons/ArmGrenade.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/WeaponsPoolManager.h"
#include "weapons/WeaponsWorld.h"

namespace weaponstest {
namespace {

using core::BulletType;

struct PoolCase {
  const char* templateName;  // the instances' name
  // Instances made in advance; 0 means that the first one is created on demand.
  int count;
};
class PrewarmedPool : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PrewarmedPool, HoldsItsInstancesFromThePoolManagersFirstFrameAllWaiting) {
  WeaponsWorld w;
  EXPECT_EQ(w.CountNamed(GetParam().templateName), GetParam().count);
  EXPECT_EQ(w.CountActiveNamed(GetParam().templateName), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, PrewarmedPool,
                         ::testing::Values(PoolCase{"GunBullet", 30}, PoolCase{"BlasterBullet", 10},
                                           PoolCase{"Missile", 5}, PoolCase{"Arrow", 4},
                                           PoolCase{"BloodParticles", 6}, PoolCase{"BulletParticles", 10},
                                           PoolCase{"HandGrenade", 3}, PoolCase{"GrenadeGunBullet", 3},
                                           PoolCase{"ZorbyGhost", 3}, PoolCase{"SmokeGrenade", 0},
                                           PoolCase{"BulletHole", 0}),
                         [](const auto& info) { return std::string(info.param.templateName); });

TEST(Pool, SpentProjectilesAreReusedAndTheKindDecidesTheTemplate) {
  WeaponsWorld w;
  for (int burst = 0; burst < 3; ++burst) {
    for (int i = 0; i < 30; ++i) {
      // Fired high above anything to hit, so these bullets end by running out of life. The run of
      // 1.1 after each burst outlasts that, and the 90 shots are served by the same 30 instances.
      w.pool().Shoot(BulletType::GunBullet, Vec3(0, 50, 0), Quat::Identity(), nullptr, true)->SetDamage(1);
    }
    w.Run(1.1);
  }
  EXPECT_EQ(w.CountNamed("GunBullet"), 30);
  EXPECT_EQ(w.CountActiveNamed("GunBullet"), 0);

  weapons::BaseBulletScript* blaster =
      w.pool().Shoot(BulletType::BlasterBullet, Vec3(), Quat::Identity(), nullptr, true);
  ASSERT_NE(blaster, nullptr);
  EXPECT_EQ(blaster->gameObject().name(), "BlasterBullet");
  // The pool's bullet field refers to the projectile spawned last.
  EXPECT_EQ(w.pool().bullet.Get(), blaster);
  EXPECT_EQ(
      w.pool()
          .CreateBullet<weapons::ArmGrenade>(BulletType::Grenade, Vec3(), Quat::Identity(), nullptr, true)
          ->type,
      BulletType::Grenade);
}

TEST(Pool, KindsAndGrenadeTypesWithoutATemplateSpawnNothing) {
  WeaponsWorld w;
  EXPECT_EQ(w.pool().Shoot(BulletType::SmokeGrenade, Vec3(), Quat::Identity(), nullptr, true), nullptr);
  EXPECT_EQ(w.pool().Shoot(BulletType::MolotovGrenade, Vec3(), Quat::Identity(), nullptr, true), nullptr);
  // SpawnGrenade takes a number, of which only 2, 4 and 5 give a grenade here; numbers between and
  // beyond them return null. Smoke and molotov grenades come from this call, although Shoot has no
  // template for them.
  for (uint8_t type : {0, 1, 3, 6, 7, 200}) {
    EXPECT_EQ(w.pool().SpawnGrenade(Vec3(), Quat::Identity(), type), nullptr) << int(type);
  }
  struct Expected {
    uint8_t grenadeType;
    BulletType kind;
  };
  for (Expected e : {Expected{2, BulletType::Grenade}, Expected{4, BulletType::SmokeGrenade},
                     Expected{5, BulletType::MolotovGrenade}}) {
    weapons::ArmGrenade* grenade = w.pool().SpawnGrenade(Vec3(), Quat::Identity(), e.grenadeType);
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->type, e.kind);
  }
}

TEST(Pool, FiringAtAWallCreatesNothingOnceThePoolIsWarm) {
  WeaponsWorld w;
  w.AddBox("Wall", Vec3(0, 1, 20.5f), Vec3(40, 10, 1));
  w.AddTarget("Target", Vec3(0, 1, 15.5f));
  constexpr int SHOTS = 10;
  constexpr int FRAMES_AFTER = 50;  // until every hit and effect has shown
  // A shot a frame, alternately at the receiver (impacts) and at the wall (impacts and holes).
  auto burst = [&](bool fire) {
    for (int i = 0; i < SHOTS; ++i) {
      // Even shots start at x = 0 and meet the target at z = 15. Odd ones start at x = 5, 7, 9, 11
      // and 13, which passes beside it and stays within the wall's half width of 20.
      const Vec3 muzzle(i % 2 == 0 ? 0.0f : 4.0f + i, 1, 0);
      if (fire) w.pool().Shoot(BulletType::GunBullet, muzzle, Quat::Identity(), nullptr, true)->SetDamage(5);
      w.Frames(1);
    }
    w.Frames(FRAMES_AFTER);
  };
  // Twice: the first burst creates the holes, which are not pre-created, and the pool's lists grow.
  for (int warmUp = 0; warmUp < 2; ++warmUp) {
    burst(true);
    w.Run(9);  // until the holes are back in their pool
  }
  // Taken after the warm-up, so any object created by the measured burst raises the count compared
  // at the end.
  const size_t objects = w.world().objects().size();

  // What the same frames cost without a shot, and what the engine's line query costs by itself.
  size_t before = AllocationCount();
  // Runs the same 10 + 50 = 60 frames as a real burst, which makes the difference between the two
  // the cost of the shots alone.
  burst(false);
  const size_t idle = AllocationCount() - before;
  before = AllocationCount();
  ASSERT_TRUE(w.world().Get<engine::Physics>().Linecast(Vec3(0, 1, 0), Vec3(0, 1, 30)));
  const size_t lineCast = AllocationCount() - before;

  before = AllocationCount();
  burst(true);
  // Each shot may cost one line cast, so ten shots may add 10 * lineCast to the idle cost and
  // nothing for bullets, impacts or holes.
  EXPECT_EQ(AllocationCount() - before, idle + SHOTS * lineCast) << "nothing beyond the line casts";
  EXPECT_EQ(w.world().objects().size(), objects);
}

}  // namespace
}  // namespace weaponstest
