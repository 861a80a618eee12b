/*
 * Checks when grenades, missiles and the barrel bomb go off, whom they hurt and who is credited,
 * and that pooled instances work again when reused. Each test owns a WeaponsWorld; most place
 * HitRecorder targets, launch something from a pool and step time, often to just before and just
 * after the expected moment. Damage is read from the recorders, and effects from counts of named
 * objects or the pool's fx.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BulletType.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/templates/ObjectPool.h"
#include "weapons/ArmGrenade.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/WeaponsPoolManager.h"
#include "weapons/WeaponsWorld.h"

namespace weaponstest {
namespace {

using core::BulletType;

// These are the type numbers that SpawnGrenade takes.
constexpr uint8_t HAND_GRENADE = 2;
constexpr uint8_t SMOKE_GRENADE = 4;

// A shooter standing at feet: a box collider with its view and a damage receiver on the root.
struct Shooter {
  // Both pointers refer to components owned by the world, so a Shooter must not be used after its
  // world or object is gone.
  FakeNetView* view;
  HitRecorder* hits;
};
Shooter AddShooter(WeaponsWorld& w, const Vec3& center) {
  HitRecorder& hits = w.AddTarget("Shooter", center);
  return {&hits.gameObject().AddComponent<FakeNetView>(), &hits};
}

// A grenade dropped (thrown with no strength) at pos, credited to view.
weapons::ArmGrenade* Drop(WeaponsWorld& w, uint8_t grenadeType, const Vec3& pos, core::NetView* view) {
  weapons::ArmGrenade* grenade = w.pool().SpawnGrenade(pos, Quat::Identity(), grenadeType);
  EXPECT_NE(grenade, nullptr);
  grenade->Throw(0, 0);
  // The view is set after the throw, so nothing that Throw does can rely on it.
  grenade->SetParentView(view);
  return grenade;
}

TEST(HandGrenade, HurtsItsOwnThrowerWhenTheFuseEnds) {
  WeaponsWorld w;
  Shooter thrower = AddShooter(w, Vec3(0, 1, 0));
  HitRecorder& farAway = w.AddTarget("FarAway", Vec3(0, 1, 9));
  Drop(w, HAND_GRENADE, Vec3(1, 0.5f, 0), thrower.view);
  // 1.9 s and then 2.1 s enclose the 2 s fuse.
  w.Run(1.9);
  EXPECT_TRUE(thrower.hits->hits.empty()) << "the fuse lasts lifeTime";
  w.Run(0.2);
  ASSERT_EQ(thrower.hits->hits.size(), 1u);
  EXPECT_EQ(thrower.hits->hits[0].damage, 60);
  // The 7 comes from the thrower's view; a drop without a view is credited to 0, as
  // HasNoFalloffWithinTheRadius shows.
  EXPECT_EQ(thrower.hits->hits[0].attacker, 7);
  EXPECT_TRUE(farAway.hits.empty());
  EXPECT_EQ(w.CountActiveNamed("GrenadeExplosion"), 1);
}

TEST(HandGrenade, ThrownAtACharacterExplodesOnTouchingItBeforeItsFuseEnds) {
  WeaponsWorld w;
  HitRecorder& character = w.AddTarget("Character", Vec3(0, 1, 3));
  // The tag marks the target as a character.
  character.gameObject().SetTag("Player");
  weapons::ArmGrenade* grenade = w.pool().SpawnGrenade(Vec3(0, 1, 0), Quat::Identity(), HAND_GRENADE);
  grenade->Throw(13, 11);
  // The limit of 1 s is half the grenade's 2 s fuse, so a hit within it can only come from the
  // contact.
  ASSERT_TRUE(w.RunUntil([&] { return !character.hits.empty(); }, 1));
  EXPECT_LT(w.Now(), 1.0);
  EXPECT_FALSE(grenade->gameObject().activeSelf());
}

TEST(SmokeGrenade, ShowsItsSmokeForFourteenSecondsAndHurtsNoOne) {
  WeaponsWorld w;
  Shooter thrower = AddShooter(w, Vec3(0, 1, 0));
  Drop(w, SMOKE_GRENADE, Vec3(1, 0.5f, 0), thrower.view);
  w.Run(2.1);
  EXPECT_EQ(w.CountActiveNamed("SmokeGrenadeExplosion"), 1);
  // The smoke starts at 2 s and lasts 14 s, so it ends at 16 s: still there at 2.1 + 13.8 = 15.9 s
  // and gone at 16.2 s.
  w.Run(13.8);
  EXPECT_EQ(w.CountActiveNamed("SmokeGrenadeExplosion"), 1);
  w.Run(0.3);
  EXPECT_EQ(w.CountActiveNamed("SmokeGrenadeExplosion"), 0);
  EXPECT_TRUE(thrower.hits->hits.empty());
}

TEST(Missile, FliesThroughItsShootersCollidersAndItsBlastSparesTheShooter) {
  WeaponsWorld w;
  // The shooter stands in the missile's path; one of its body colliders stands by the target.
  Shooter shooter = AddShooter(w, Vec3(0, 1, 2));
  // The limb is a child of the shooter with a recorder of its own, so a hit on it would be seen
  // separately from one on the body.
  engine::GameObject& limb = w.world().CreateObject("Limb", &shooter.view->transform());
  limb.transform().SetPosition(Vec3(1.5f, 1, 9));
  limb.AddComponent<engine::BoxCollider>();
  HitRecorder& limbHits = limb.AddComponent<HitRecorder>();
  HitRecorder& target = w.AddTarget("Target", Vec3(0, 1, 11));
  // Mirrors the limb on the other side of the flight path, at the same distance from the blast.
  // Its hit proves that the limb was in reach too and was spared for belonging to the shooter.
  HitRecorder& bystander = w.AddTarget("Bystander", Vec3(-1.5f, 1, 9));
  // Brings the physics shapes up to date with the positions just set, before the shot is tested
  // against them.
  w.world().Get<engine::Physics>().SyncTransforms();

  w.pool().Shoot(BulletType::Missile_1, Vec3(0, 1, 0), Quat::Identity(), shooter.view, true)->SetDamage(25);
  ASSERT_TRUE(w.RunUntil([&] { return !target.hits.empty(); }, 1));
  EXPECT_EQ(target.hits[0].damage, 25);
  EXPECT_EQ(target.hits[0].attacker, 7);
  EXPECT_EQ(bystander.hits.size(), 1u);
  EXPECT_TRUE(shooter.hits->hits.empty());
  EXPECT_TRUE(limbHits.hits.empty());
  ASSERT_TRUE(w.pool().fx);
  // The target's centre is at z = 11 and its near face half a unit closer, at 10.5. An explosion
  // on the shooter at z = 2 would show here.
  EXPECT_NEAR(w.pool().fx->transform().position().z, 10.5f, 0.01f) << "exploded at the target";
}

// The blast hits every receiver in the radius by the same amount.
struct BlastCase {
  const char* name;
  float distance;
  bool hit;
};
// Takes its cases from the table below, one test run for each.
class GrenadeBlast : public ::testing::TestWithParam<BlastCase> {};

TEST_P(GrenadeBlast, HasNoFalloffWithinTheRadius) {
  WeaponsWorld w;
  // A small receiver whose nearest point is `distance` from the grenade.
  HitRecorder& target =
      w.AddTarget("Target", Vec3(GetParam().distance + 0.1f, 0.5f, 0), Vec3(0.2f, 0.2f, 0.2f));
  Drop(w, HAND_GRENADE, Vec3(0, 0.2f, 0), nullptr);
  w.Run(2.1);
  // The cases at 4.6 and 5.6 lie on either side of the radius. A target at 0.5 and one at 4.6 must
  // both take the full 60.
  if (!GetParam().hit) {
    EXPECT_TRUE(target.hits.empty());
    return;
  }
  ASSERT_EQ(target.hits.size(), 1u);
  EXPECT_EQ(target.hits[0].damage, 60);
  EXPECT_EQ(target.hits[0].attacker, 0) << "no thrower: no attacker";
}

// The last argument names each run after its case; such names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GrenadeBlast,
                         ::testing::Values(BlastCase{"Close", 0.5f, true}, BlastCase{"AtTheEdge", 4.6f, true},
                                           BlastCase{"Outside", 5.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Which client applies a blast: the one owning the shooter's view, every one without a view, none
// once the shooter has left.
enum class ViewCase { None, Owned, Remote, Gone };
struct OwnerCase {
  const char* name;
  bool missile;
  ViewCase view;
  bool damaged;
};
class BlastOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(BlastOwner, OnlyTheClientOwningTheShooterAppliesTheDamage) {
  const OwnerCase& c = GetParam();
  WeaponsWorld w;
  HitRecorder& target = w.AddTarget("Target", Vec3(0, 1, 4));
  engine::GameObject& shooterObject = w.world().CreateObject("Shooter");
  // Far behind the launch point, so the shooter is neither in the missile's path nor near the
  // blast.
  shooterObject.transform().SetPosition(Vec3(0, 1, -30));
  FakeNetView& view = shooterObject.AddComponent<FakeNetView>();
  // The Gone case counts as owned here, so the shooter's departure alone must be what stops the
  // damage.
  view.ownedLocally = c.view != ViewCase::Remote;
  core::NetView* parent = c.view == ViewCase::None ? nullptr : &view;
  if (c.missile) {
    w.pool().Shoot(BulletType::Missile_1, Vec3(0, 1, 0), Quat::Identity(), parent, false)->SetDamage(20);
  } else {
    Drop(w, HAND_GRENADE, Vec3(0, 0.5f, 2.5f), parent);
  }
  // Destroyed after the launch but before the blast. The projectile must tell a shooter who left
  // from one who was never there: both end up without a view, yet the first case does no damage
  // and the second does.
  if (c.view == ViewCase::Gone) w.world().Destroy(shooterObject);
  // Long enough for the 2 s fuse as well as for the missile's flight.
  w.Run(2.2);
  // The effect must appear in all the cases, even where this client applies no damage.
  ASSERT_TRUE(w.pool().fx) << "seen everywhere";
  EXPECT_EQ(w.pool().fx->name(), c.missile ? "MissileExplosion" : "GrenadeExplosion");
  EXPECT_EQ(!target.hits.empty(), c.damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlastOwner,
    ::testing::Values(OwnerCase{"MissileWithoutShooter", true, ViewCase::None, true},
                      OwnerCase{"MissileOfOurShooter", true, ViewCase::Owned, true},
                      OwnerCase{"MissileOfAnotherClient", true, ViewCase::Remote, false},
                      OwnerCase{"MissileOfAShooterWhoLeft", true, ViewCase::Gone, false},
                      OwnerCase{"GrenadeWithoutThrower", false, ViewCase::None, true},
                      OwnerCase{"GrenadeOfOurThrower", false, ViewCase::Owned, true},
                      OwnerCase{"GrenadeOfAnotherClient", false, ViewCase::Remote, false},
                      OwnerCase{"GrenadeOfAThrowerWhoLeft", false, ViewCase::Gone, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GrenadeBullet, EveryLaunchFromTheSameInstancesFliesToTheWall) {
  WeaponsWorld w;
  HitRecorder& wall = w.AddTarget("Wall", Vec3(0, 1, 10.5f), Vec3(10, 6, 1));
  // The pool holds 3: shots 4 and 5 reuse instances.
  for (int shot = 0; shot < 5; ++shot) {
    w.pool()
        .Shoot(BulletType::GrenadeGunBullet, Vec3(0, 1, 0), Quat::Identity(), nullptr, true)
        ->SetDamage(30);
    // Waits for each hit before the next launch, so instances get back to the pool in time.
    // Anything left over from an earlier flight would show as a shot that does not reach the wall.
    ASSERT_TRUE(w.RunUntil([&] { return wall.hits.size() == static_cast<size_t>(shot + 1); }, 2))
        << "shot " << shot;
  }
  // Five shots with three instances means that at least two launches were reuses.
  EXPECT_EQ(w.CountNamed("GrenadeGunBullet"), 3);
}

TEST(BigBarrelBomb, GoesOffItsFuseAfterEverySpawnStandingUpright) {
  WeaponsWorld w;
  HitRecorder& target = w.AddTarget("Target", Vec3(3, 1, 0));
  for (int use = 0; use < 2; ++use) {
    // Spawned turned and tilted on purpose: the bomb must set its own rotation to zero.
    engine::GameObject* bomb = w.world().Get<engine::ObjectPool>().Spawn(
        "Projectiles/BigBarrelBomb", Vec3(0, 0.1f, 0), Quat::Euler(0, 90, 20));
    ASSERT_NE(bomb, nullptr);
    w.Run(3.2);
    // Nothing new at 3.2 s and one more hit at 3.3 s. The second use must wait the whole fuse
    // again instead of carrying on from the first.
    EXPECT_EQ(target.hits.size(), static_cast<size_t>(use)) << "use " << use;
    EXPECT_EQ(bomb->transform().eulerAngles(), Vec3::Zero());
    w.Run(0.1);
    EXPECT_EQ(target.hits.size(), static_cast<size_t>(use + 1)) << "use " << use;
    EXPECT_FALSE(bomb->activeSelf());
  }
  // One instance served both uses, so the second pass really tested a reused bomb.
  EXPECT_EQ(w.CountNamed("BigBarrelBomb"), 1);
}

TEST(KillEffect, TheGhostRisesAndGoesBackToItsPool) {
  WeaponsWorld w;
  engine::GameObject* ghost = w.pool().PlayPlayerKillFX(Vec3(2, 0, 2), Quat::Identity());
  ASSERT_NE(ghost, nullptr);
  w.Run(1.5);
  // Starts at y = 0 and has risen by about 1 after 1.5 s; after 3 s it is inactive.
  EXPECT_NEAR(ghost->transform().position().y, 1, 0.05f);
  w.Run(1.5);
  EXPECT_FALSE(ghost->activeSelf());
  // Three ghosts exist after a single kill, so the pool holds more than the one that was shown.
  EXPECT_EQ(w.CountNamed("ZorbyGhost"), 3);
}

}  // namespace
}  // namespace weaponstest
