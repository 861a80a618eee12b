/*
 * Checks how a gun turns its catalogue record, its clip and its pivots into projectiles, from
 * single calls up to a full cycle of firing and reloading. Most WeaponTest cases build a bare gun
 * with MakeGun, give the world a frame and call the gun's methods by hand, so no animation takes
 * part. The last two tests use an armed rooster instead: its weapon manager supplies the aim
 * point, and in the final test its animation clips time the shots and the reload.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/DataModel.h"
#include "data/GunInfo.h"
#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quat.h"
#include "service/client/NetViewComponent.h"
#include "weapons/ArmedWorld.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/GunLevels.h"
#include "weapons/PlayerWeaponManager.h"
#include "weapons/WeaponsPoolManager.h"

namespace weaponmodeltest {
namespace {

using weapons::ShootType;

TEST(GunLevels, LevelsAreCountedButEveryReadUsesTheFirst) {
  struct Case {
    std::vector<float> damages;
    int maxLevel;
    bool fullyUpgraded;
  };
  for (const Case& c : {Case{{8}, 1, true}, Case{{8, 12, 20}, 3, false}}) {
    data::GunInfo info;
    for (float d : c.damages) info.gunParams.push_back({.damage = d});
    // CURRENT_LEVEL is a zero-based index fixed at 0, so it counts as level 1. With damages 8, 12
    // and 20 the gun is at level 1 of 3, hence not fully upgraded, and Damage still gives 8.
    EXPECT_EQ(weapons::GunLevels::CURRENT_LEVEL + 1, 1);
    EXPECT_EQ(weapons::GunLevels::MaxUpgradeLevel(info), c.maxLevel);
    EXPECT_EQ(weapons::GunLevels::IsFullyUpgraded(info), c.fullyUpgraded);
    EXPECT_EQ(weapons::GunLevels::Damage(info), 8);
  }
}

TEST(BaseWeaponScriptSpread, EachAxisStaysWithinHalfItsErrorAndRollIsKept) {
  struct Case {
    float r1, r2;
    Vec3 expected;
  };
  const Vec3 angles(10, 20, 30);
  // The roll error of 99 is large on purpose: if it were applied at all, z would leave 30. An axis
  // moves by (r - 0.5) times its error, so r1 = 0.25 turns x by -0.25 * 4 = -1 to 9, and r2 = 1
  // turns y by 0.5 * 6 = 3 to 23.
  const Vec3 errorDelta(4, 6, 99);
  for (const Case& c : {Case{0, 0, Vec3(8, 17, 30)}, Case{1, 1, Vec3(12, 23, 30)}, Case{0.5f, 0.5f, angles},
                        Case{0.25f, 1, Vec3(9, 23, 30)}}) {
    const Vec3 spread = BaseWeaponScript::Spread(angles, errorDelta, c.r1, c.r2);
    EXPECT_NEAR(spread.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(spread.y, c.expected.y, 1e-5f);
    EXPECT_EQ(spread.z, c.expected.z);
  }
}

class WeaponTest : public ::testing::Test {
 protected:
  // A gun held by a plain view of this client, with pivots at x = -1, 0, 1 looking along +z.
  BaseWeaponScript& MakeGun(ShootType shootType, int pivots = 3, const std::string& gunId = "AK") {
    engine::World& w = world.world();
    engine::World::SpawnBatch batch(w);
    engine::GameObject& holder = w.CreateObject("Holder");
    auto& view = holder.AddComponent<service::NetViewComponent>();
    engine::GameObject& object = w.CreateObject("Gun", &holder.transform());
    object.AddComponent<data::ShopItem>().id = gunId;
    object.AddComponent<engine::AudioSource>();
    auto& gun = object.AddComponent<BaseWeaponScript>();
    gun.shootType = shootType;
    // The ammo counts in the tests below rest on this clip of 10.
    gun.SetMaxAmmo(10);
    gun.parentNetView = &view;
    for (int i = 0; i < pivots; ++i) {
      engine::GameObject& pivot = w.CreateObject("Pivot" + std::to_string(i), &object.transform());
      // Pivot i sits at x = i - 1, so a gun made with a single pivot has it at x = -1, not in the
      // middle.
      pivot.transform().SetLocalPosition(Vec3(static_cast<float>(i - 1), 1, 0));
      gun.bulletPivots.push_back(&pivot.transform());
    }
    return gun;
  }

  int Played(std::string_view clip) { return world.Played(clip); }

  ArmedWorld world;
};

TEST_F(WeaponTest, TheFirstRecordReadFillsTheShopItemAndTheBulletTypeAndAMissingRecordIsReportedOnce) {
  BaseWeaponScript& bazooka = MakeGun(ShootType::SingleOne, 1, "Bazooka");
  ASSERT_NE(bazooka.gunInfo(), nullptr);
  EXPECT_EQ(bazooka.bulletType, core::BulletType::Missile_1);
  EXPECT_EQ(bazooka.myShopItem()->price, 700);
  EXPECT_EQ(bazooka.myShopItem()->icon, "icons/weapons/Bazooka");
  EXPECT_EQ(bazooka.damage(), 40);
  // The gun must hold the catalogue's own record, not a copy: the spread test below edits the
  // catalogue and expects the gun to follow.
  EXPECT_EQ(bazooka.gunInfo(), data::DataModel::instance(world.world())->GetGunConfig("Bazooka"));

  BaseWeaponScript& unknown = MakeGun(ShootType::SingleOne, 1, "Peashooter");
  EXPECT_EQ(unknown.gunInfo(), nullptr);
  EXPECT_EQ(unknown.damage(), 0);
  EXPECT_TRUE(world.Logged("the catalogue has no gun record \"Peashooter\""));
  // Counted after the first report, so a second one made while PushBullet looks for the record
  // would lengthen the log.
  const size_t lines = world.world().logger().Lines().size();
  unknown.PushBullet();
  EXPECT_EQ(world.world().logger().Lines().size(), lines);
}

TEST_F(WeaponTest, ShootTypesPickPivotsAndEveryShotCostsOneRound) {
  struct Case {
    ShootType type;
    std::vector<std::vector<int>> pivotsPerShot;
  };
  // With three pivots, ByQueue comes back to pivot 0 on its fourth shot, while AllAtOne uses all
  // three for every shot. Each case gets a new gun, so the queue starts at pivot 0.
  const Case cases[] = {
      {ShootType::SingleOne, {{0}, {0}, {0}, {0}}},
      {ShootType::ByQueue, {{0}, {1}, {2}, {0}}},
      {ShootType::AllAtOne, {{0, 1, 2}, {0, 1, 2}}},
  };
  auto* pool = weapons::WeaponsPoolManager::instance(world.world());
  for (const Case& c : cases) {
    BaseWeaponScript& gun = MakeGun(c.type);
    world.Frames(1);
    for (size_t shot = 0; shot < c.pivotsPerShot.size(); ++shot) {
      std::vector<int> fired;
      // The counter grows by one per projectile, not per shot, so its growth gives the size of the
      // shot. An AllAtOne shot adds 3 here yet takes the ammo from 10 to 9. The positions in fired
      // are just 0, 1, 2; which pivot was used is checked through bulletPivot, for the last
      // projectile only.
      const int before = gun.shootedBulletsCount;
      const int ammoBefore = gun.ammo();
      gun.PushBullet();
      // Each projectile of the shot leaves from its pivot; the last one is the pool's last spawn.
      for (int n = before; n < gun.shootedBulletsCount; ++n) fired.push_back(n - before);
      ASSERT_EQ(fired.size(), c.pivotsPerShot[shot].size()) << static_cast<int>(c.type) << " shot " << shot;
      EXPECT_EQ(gun.bulletPivot, gun.bulletPivots[static_cast<size_t>(c.pivotsPerShot[shot].back())]);
      ASSERT_NE(pool->bullet.Get(), nullptr);
      EXPECT_LT(Vec3::Distance(pool->bullet->transform().position(), gun.bulletPivot->position()), 1e-4f);
      EXPECT_TRUE(pool->bullet->isOriginal);
      EXPECT_EQ(gun.ammo(), ammoBefore - 1);
    }
  }
}

TEST_F(WeaponTest, ClipEdgesEmptyReloadsNegativeClicksPickupsOverfillAndFullDoesNotReload) {
  struct Case {
    const char* name;
    int ammo;
    void (*act)(BaseWeaponScript&);
    int ammoAfter;
    int projectiles;
    bool reloading;
  };
  // Zero and a negative count are different states: at 0 the trigger starts a reload, at -1 it
  // only clicks and leaves the count alone. A pickup adds 6 rounds even above the maximum, 10 to
  // 16. Reload refuses a clip of exactly 10 but accepts 16, and its end then sets 10, so the six
  // extra rounds are lost.
  const Case cases[] = {
      {"empty clip", 0, [](BaseWeaponScript& g) { g.PushBullet(); }, 0, 0, true},
      {"negative count", -1, [](BaseWeaponScript& g) { g.PushBullet(); }, -1, 0, false},
      {"last round", 1, [](BaseWeaponScript& g) { g.PushBullet(); }, 0, 1, false},
      {"pickup on a full clip", 10, [](BaseWeaponScript& g) { g.OnFindAmmo(); }, 16, 0, false},
      {"reload of a full clip", 10, [](BaseWeaponScript& g) { g.Reload(); }, 10, 0, false},
      {"reload after a pickup", 16, [](BaseWeaponScript& g) { g.Reload(); }, 16, 0, true},
  };
  for (const Case& c : cases) {
    BaseWeaponScript& gun = MakeGun(ShootType::SingleOne);
    gun.dryFireClip = world.world().Get<engine::AudioClips>().Find("ammo");
    world.Frames(1);
    gun.SetAmmo(c.ammo);
    // The cases share one world, so clicks from earlier ones are still in the count and only the
    // difference belongs to this case.
    const int dryClicks = Played("ammo");
    c.act(gun);
    EXPECT_EQ(gun.ammo(), c.ammoAfter) << c.name;
    EXPECT_EQ(gun.shootedBulletsCount, c.projectiles) << c.name;
    EXPECT_EQ(gun.isReloading, c.reloading) << c.name;
    EXPECT_EQ(Played("ammo") - dryClicks, c.ammo < 0 ? 1 : 0) << c.name;
    if (c.reloading) {
      // A bare gun has no character whose reload clip could end, so the test calls the handler
      // that finishes the reload.
      gun.OnReloadFinished();
      EXPECT_EQ(gun.ammo(), 10) << c.name << ": the end of a reload fills the clip to MAX_AMMO";
      EXPECT_FALSE(gun.isReloading);
    }
  }
}

TEST_F(WeaponTest, ASynchronisedShotLeavesExactlyAsSentWithoutSpreadOrRoundAndPlaysTheShot) {
  BaseWeaponScript& gun = MakeGun(ShootType::SingleOne);
  world.Frames(1);
  gun.shootSound->clip = world.world().Get<engine::AudioClips>().Find("shot");
  const Vec3 pos(3, 2, 1);
  const Vec3 rot(10, 40, 0);
  // This path takes the position and rotation as given: any spread added here would make clients
  // see different shots. The round was already spent by the sender, so the local clip stays at 10.
  gun.ShootFromRPC(pos, rot, 12.5f);
  weapons::BaseBulletScript* bullet = gun.currentBullet.Get();
  ASSERT_NE(bullet, nullptr);
  EXPECT_LT(Vec3::Distance(bullet->transform().position(), pos), 1e-5f);
  EXPECT_LT(Quat::Angle(bullet->transform().rotation(), Quat::Euler(rot)), 1e-3f);
  EXPECT_EQ(bullet->damage, 7) << "the AK record's damage";
  EXPECT_EQ(gun.ammo(), 10);
  EXPECT_EQ(Played("shot"), 1);
}

TEST_F(WeaponTest, AWeaponWithoutAHolderSpawnsCopiesThatDoNotCountAndSendsNothing) {
  BaseWeaponScript& gun = MakeGun(ShootType::SingleOne);
  // Without a view there is no owner, so the projectile is a copy credited to view 0 and costs no
  // round. The clip is still at 10 afterwards, which is why the test must empty it by hand to
  // reach the reload.
  gun.parentNetView = nullptr;
  world.Frames(1);
  gun.PushBullet();
  ASSERT_NE(gun.currentBullet.Get(), nullptr);
  EXPECT_FALSE(gun.currentBullet->isOriginal);
  EXPECT_EQ(gun.currentBullet->parentViewID, 0);
  EXPECT_EQ(gun.ammo(), 10);
  gun.SetAmmo(0);
  gun.PushBullet();
  EXPECT_TRUE(gun.isReloading) << "the reload starts but no one is told";
}

// The holder's client aims at the weapon manager's aim point; spread turns each shot by at most half
// the record's error on each axis.
TEST_F(WeaponTest, TheHoldersShotsFlyAtTheAimPointWithinTheRecordsSpread) {
  struct Case {
    int weapon;
    Vec3 errorDelta;
  };
  PlayerWeaponManager& manager = world.SpawnArmed();
  data::DataModel& catalog = *data::DataModel::instance(world.world());
  for (const Case& c : {Case{AK, Vec3::Zero()}, Case{SHOTGUN, Vec3(6, 6, 0)}}) {
    manager.SelectWeapon(c.weapon);
    world.Frames(1);
    BaseWeaponScript& gun = *manager.CurrentWeapon;
    // Changes the catalogue's record in place, which the gun reads through the same pointer. The
    // AK case has no error and so tests the aim alone; the shotgun case adds the spread.
    catalog.GetGunConfig(gun.gunId())->errorDelta = c.errorDelta;
    manager.bulletTargetPoint = Vec3(5, 12, 40);
    float widest = 0;
    for (int shot = 0; shot < 40; ++shot) {
      // Refilled before each of the 40 shots so that the clip cannot run out and start a reload
      // halfway.
      gun.SetAmmo(5);
      gun.CreateBullet(0);
      // The line of fire is measured from pivot 0 because that is the one CreateBullet is told to
      // use.
      const Vec3 aim = manager.bulletTargetPoint - gun.bulletPivots[0]->position();
      ASSERT_NE(gun.currentBullet.Get(), nullptr);
      widest = std::max(widest, Vec3::Angle(gun.currentBullet->transform().forward(), aim));
    }
    // Half of 6 degrees on two axes at once: at most about 4.25 degrees off.
    const float bound = std::sqrt(c.errorDelta.x * c.errorDelta.x + c.errorDelta.y * c.errorDelta.y) / 2;
    EXPECT_LE(widest, bound + 0.05f) << gun.gunId();
    // The upper bound alone would also pass for a gun that ignored its error. For the shotgun, the
    // widest of 40 shots must therefore pass about 4.24 / 4 = 1.06 degrees.
    if (bound > 0) {
      EXPECT_GT(widest, bound / 4) << gun.gunId() << " spreads";
    }
  }
}

// The attack clip (0.3 s, shot event at 0.1 s) sets the cadence; an empty clip reloads through the
// room and the reload clip's end fills it. Held fire resumes only with continueSootAfterReload.
TEST(WeaponCycle, AClipEmptiesAtTheAttackCadenceReloadsAndResumesOnlyWhenTheWeaponSaysSo) {
  for (bool resume : {true, false}) {
    ArmedWorld world;
    PlayerWeaponManager& manager = world.SpawnArmed();
    BaseWeaponScript& pistol = *manager.CurrentWeapon;
    ASSERT_EQ(pistol.gunId(), "Pistol");
    pistol.continueSootAfterReload = resume;
    engine::Animator& animator = CharacterAnimator(manager);
    // The first press of a match counts from its start.
    world.Run(pistol.shootDuration);
    // The button is not released for the rest of the test, so whatever happens after the reload is
    // decided by continueSootAfterReload.
    HoldFire(manager);

    std::vector<double> shotTimes;
    int lastAmmo = pistol.ammo();
    double reloadStarted = -1;
    double reloadEnded = -1;
    // Twelve shots 0.3 s apart span 3.3 s and the reload takes another 1.2 s, so the loop has to
    // run well past both to show whether fire resumes.
    for (int frame = 0; frame < 60 * 7; ++frame) {
      world.Frames(1);
      const double now = world.world().time().time;
      // A fall of exactly one marks a shot. The jump from an empty to a full clip at the end of a
      // reload does not match, so it is not taken for one.
      if (pistol.ammo() == lastAmmo - 1) shotTimes.push_back(now);
      // The negative start values let each time be set once, so a later reload cannot overwrite
      // the first one's times.
      if (pistol.isReloading && reloadStarted < 0) {
        reloadStarted = now;
        EXPECT_EQ(animator.GetCurrentState("TopMovement").name, "Reload");
      }
      if (reloadStarted >= 0 && reloadEnded < 0 && !pistol.isReloading) reloadEnded = now;
      lastAmmo = pistol.ammo();
    }
    ASSERT_GE(shotTimes.size(), 12u);
    // Stops at the twelfth shot: the gap to a thirteenth would contain the reload and not fit the
    // cadence.
    for (size_t i = 1; i < 12; ++i)
      EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], 0.3, DT + 1e-6) << "shot " << i;
    // The twelfth round leaves the clip empty but does not start the reload itself; the next shot
    // event finds no round and does.
    ASSERT_GT(reloadStarted, shotTimes[11]) << "the shot event after the twelfth round reloads";
    EXPECT_NEAR(reloadEnded - reloadStarted, 1.2, 2 * DT);
    if (resume) {
      EXPECT_GT(shotTimes.size(), 12u) << "fire goes on after the reload";
      EXPECT_LT(pistol.ammo(), pistol.MAX_AMMO);
    } else {
      // With the button still held, the clip stays full and the upper body returns to Idle instead
      // of the attack pose.
      EXPECT_EQ(shotTimes.size(), 12u);
      EXPECT_EQ(pistol.ammo(), pistol.MAX_AMMO);
      EXPECT_EQ(animator.GetCurrentState("TopMovement").name, "Idle");
    }
  }
}

}  // namespace
}  // namespace weaponmodeltest
