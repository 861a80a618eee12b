/*
 * Puts the rooster's less usual weapons through a simulated world and checks what they hit, spawn
 * and spend. Each test builds its own world, has the fixture arm a rooster and put a named weapon
 * in hand, then either holds fire while time is stepped or calls the weapon's entry points
 * directly. Outcomes are read back from hit recorders on target boxes, ammo counts, active flags
 * and the number of active objects with a given name. The order matters: the weapon is selected
 * and time has run before aiming, because the aim point is computed from the weapon's position at
 * that moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "character/CharacterAnimation.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "weapons/ArmGrenadeLauncher.h"
#include "weapons/ArmedWorld.h"
#include "weapons/BaseMeleeWeapon.h"
#include "weapons/Bow.h"
#include "weapons/FlameThrowerGun.h"
#include "weapons/MiniRPG.h"
#include "weapons/MissileTurretGun.h"
#include "weapons/WeaponsWorld.h"

namespace weaponmodeltest {
namespace {

using weaponstest::HitRecorder;

// An armed rooster at the origin facing +z holding that weapon of its set, aiming straight ahead at
// the height of the weapon's first pivot.
class SpecialWeaponWorld : public ArmedWorld {
 public:
  // Selecting the weapon, waiting and aiming happen in that order, so the muzzle is read from the
  // weapon in hand. The target point lies 20 units along +z from that muzzle, at the same x and y,
  // which keeps the aim parallel to the z axis. The reference belongs to the world and must not
  // outlive it.
  PlayerWeaponManager& SpawnHolding(const std::string& gunId) {
    PlayerWeaponManager& manager = Arm(SpawnRooster());
    Frames(3);
    manager.SelectWeapon(gunId);
    // Past the weapon's shootDuration from the start of the world, so that fire may start.
    Run(1);
    // A mismatch is recorded but does not stop the test; the reference dynamic_cast in the callers
    // then throws std::bad_cast if the weapon is of another type.
    EXPECT_EQ(manager.CurrentWeapon->gunId(), gunId);
    manager.bulletTargetPoint = Muzzle(manager) + Vec3(0, 0, 20);
    return manager;
  }

  // The first pivot of the weapon in hand, or the weapon itself without one.
  static Vec3 Muzzle(const PlayerWeaponManager& manager) { return manager.FirstBulletPivot().position(); }

  // The size is the full extent of the box, so its near face lies half the depth in front of the
  // centre.
  HitRecorder& AddTarget(const std::string& name, const Vec3& center, const Vec3& size) {
    return AddBox(name, center, size).AddComponent<HitRecorder>();
  }

  // Uses activeInHierarchy, so an object switched off through its parent is left out too, as are
  // pooled objects waiting inactive and objects already marked for destruction.
  int CountActiveNamed(std::string_view name) const {
    int count = 0;
    for (const auto& object : world().objects()) {
      if (object->name() == name && object->activeInHierarchy() && !object->IsBeingDestroyed()) ++count;
    }
    return count;
  }
};

struct BlowCase {
  const char* name;
  float distance;  // from the blade's pivot to the target's face
  const char* tag;
  bool hits;
  // Expected number of active "BloodParticles" objects after the blow.
  int blood;
};

class MeleeBlow : public ::testing::TestWithParam<BlowCase> {};

// The rooster swings its katana (fire held): each swing's "MeleeAttackEvent" is one blow along the
// aim, reaching 1.4 units; a body part bleeds.
TEST_P(MeleeBlow, ABlowHitsWhatLiesWithinReachOfThePivot) {
  const BlowCase& c = GetParam();
  SpecialWeaponWorld w;
  PlayerWeaponManager& manager = w.SpawnHolding("Katana");
  auto& katana = dynamic_cast<weapons::BaseMeleeWeapon&>(*manager.CurrentWeapon);
  // The box is 0.2 deep, so adding 0.1 to the centre puts its near face exactly c.distance from
  // the pivot: for 1.3 the centre is at 1.4 and the face at 1.3.
  HitRecorder& target = w.AddTarget(
      "Target", SpecialWeaponWorld::Muzzle(manager) + Vec3(0, 0, c.distance + 0.1f), Vec3(2, 2, 0.2f));
  target.gameObject().SetTag(c.tag);
  HoldFire(manager);
  // Long enough for one blow to land and short enough that a second does not, since exactly one
  // hit is expected.
  w.Run(0.4);
  EXPECT_EQ(CharacterAnimator(manager).GetCurrentState("TopMovement").name, "MeleeAttack");
  // ASSERT rather than EXPECT, because hits[0] is read next and would be out of bounds on an empty
  // list.
  ASSERT_EQ(target.hits.size(), c.hits ? 1u : 0u);
  if (c.hits) {
    EXPECT_FLOAT_EQ(target.hits[0].damage, katana.damagePerHit);
  }
  EXPECT_EQ(w.CountActiveNamed("BloodParticles"), c.blood);
  EXPECT_EQ(w.CountActiveNamed("GunBullet"), 0) << "a blade fires nothing";
}

INSTANTIATE_TEST_SUITE_P(Reach, MeleeBlow,
                         ::testing::Values(BlowCase{"Within", 1.3f, "Untagged", true, 0},
                                           BlowCase{"BodyPart", 1.3f, "BodyPart", true, 1},
                                           BlowCase{"Beyond", 1.5f, "Untagged", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeleeContact, AChainsawsTeethHurtARoosterThatComesIntoThemOnce) {
  SpecialWeaponWorld w;
  PlayerWeaponManager& manager = w.SpawnHolding("Chainsaw");
  const auto& saw = dynamic_cast<const weapons::BaseMeleeWeapon&>(*manager.CurrentWeapon);
  CharacterMotor& victim = w.SpawnRooster(Vec3(0, 0.05f, 4));
  w.Frames(3);
  // Read while the victim still stands at z = 4, before it is moved into the teeth.
  const float full = victim.HP();
  const Vec3 teeth = manager.CurrentWeapon->transform().Find("Bar/Teeth")->position();
  // Only x and z come from the teeth; y stays at the spawn height so the victim keeps its footing
  // level.
  victim.transform().SetPosition(Vec3(teeth.x, 0.05f, teeth.z + 0.3f));
  // Contact lasts for many steps here, so the exact damage below shows that staying in the teeth
  // does not repeat the blow.
  w.Run(0.5);
  EXPECT_FLOAT_EQ(victim.HP(), full - saw.damagePerHit) << "one blow for the capsule, none for its hit boxes";
  EXPECT_FLOAT_EQ(manager.GetComponent<CharacterMotor>()->HP(), full)
      << "the holder is not hurt by its own teeth";
}

struct FlameCase {
  const char* name;
  Vec3 offset;  // of the target's centre from the straight end of the jet
  bool hits;
};

class FlameBurst : public ::testing::TestWithParam<FlameCase> {};

// Each shot event of the held flame thrower is a burst: the straight line, then the same end moved
// right, left and up by 0.4, until one reaches something; the jet shows while it fires.
TEST_P(FlameBurst, ABurstReachesWhatItsLinesTouch) {
  const FlameCase& c = GetParam();
  SpecialWeaponWorld w;
  PlayerWeaponManager& manager = w.SpawnHolding("FlameThrower");
  auto& flame = dynamic_cast<weapons::FlameThrowerGun&>(*manager.CurrentWeapon);
  const engine::Transform& nozzle = flame.transform();
  // Aims again from the weapon's own transform, since the targets are placed relative to it and
  // not to the first pivot.
  manager.bulletTargetPoint = nozzle.position() + Vec3(0, 0, 20);
  // With an offset z of -0.2 the cube's centre is at attackDist - 0.1, so it fills the last 0.2 of
  // the straight line. With 0.4 its near face is at attackDist + 0.4, past the end.
  HitRecorder& target = w.AddTarget(
      "Target", nozzle.position() + Vec3(0, 0, flame.attackDist + 0.1f) + c.offset, Vec3(0.2f, 0.2f, 0.2f));
  const int ammo = flame.ammo();
  HoldFire(manager);
  w.Run(0.2);
  EXPECT_TRUE(flame.fireFlameAttack->activeSelf());
  EXPECT_FALSE(flame.fireFlameIdle->activeSelf());
  // Only checks whether anything was hit, as holding fire may produce more than one burst.
  EXPECT_EQ(!target.hits.empty(), c.hits);
  if (c.hits) {
    EXPECT_FLOAT_EQ(target.hits[0].damage, flame.damage());
  }
  EXPECT_EQ(flame.ammo(), ammo) << "a burst uses no rounds";
  manager.GetComponent<CharacterMotor>()->StopShooting();
  // No frame runs after StopShooting, so the swap back to the idle flame has to happen within that
  // call.
  EXPECT_FALSE(flame.fireFlameAttack->activeSelf());
  EXPECT_TRUE(flame.fireFlameIdle->activeSelf());
}

// At 0.3 to the side the cube spans 0.2 to 0.4, so the straight line misses it and only the line
// moved by 0.4 that way can touch it.
INSTANTIATE_TEST_SUITE_P(Lines, FlameBurst,
                         ::testing::Values(FlameCase{"Straight", Vec3(0, 0, -0.2f), true},
                                           FlameCase{"PastTheRightEdge", Vec3(0.3f, 0, -0.2f), true},
                                           FlameCase{"PastTheLeftEdge", Vec3(-0.3f, 0, -0.2f), true},
                                           FlameCase{"Above", Vec3(0, 0.3f, -0.2f), true},
                                           FlameCase{"OutOfReach", Vec3(0, 0, 0.4f), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GrenadeLauncher, EachPressThrowsOneGrenadeAndAnEmptyLauncherOnlyClicks) {
  SpecialWeaponWorld w;
  PlayerWeaponManager& manager = w.SpawnHolding("GrenadeLauncher");
  auto& launcher = dynamic_cast<weapons::ArmGrenadeLauncher&>(*manager.CurrentWeapon);
  auto& motor = *manager.GetComponent<CharacterMotor>();
  // One round left, so a single throw empties the launcher.
  launcher.SetAmmo(1);
  HoldFire(manager);
  w.Run(0.3);

  EXPECT_EQ(w.CountActiveNamed("HandGrenade"), 1);
  EXPECT_EQ(launcher.ammo(), 0);
  EXPECT_FALSE(motor.isNowShooting) << "one throw per press";
  EXPECT_FALSE(launcher.grenadeBulletPlaceholder->activeSelf());

  // Emptied, it reloads at the end of the cycle; emptied by hand before a press, it only clicks.
  w.Run(2.0);
  EXPECT_EQ(launcher.ammo(), launcher.MAX_AMMO);
  launcher.SetAmmo(0);
  // Fire has to be held anew, because the first press ended with its throw.
  HoldFire(manager);
  w.Run(0.15);
  EXPECT_EQ(w.Played("jump"), 1) << "the dry-fire click";
  EXPECT_FALSE(motor.isNowShooting) << "the press ends all the same";
  EXPECT_EQ(launcher.ammo(), 0) << "nothing thrown";
}

TEST(MiniRPG, ARocketLeavesThroughTheHolderAndTheBarrelEmptiesWithTheLastOne) {
  SpecialWeaponWorld w;
  PlayerWeaponManager& manager = w.SpawnHolding("MiniRPG");
  auto& rpg = dynamic_cast<weapons::MiniRPG&>(*manager.CurrentWeapon);
  // Called directly, without a trigger press. The loop further down steps no frames, so it ends
  // only because PushBullet spends a round at once.
  rpg.PushBullet();
  w.Frames(1);
  EXPECT_EQ(w.CountActiveNamed("Missile"), 1);
  EXPECT_EQ(rpg.ammo(), rpg.MAX_AMMO - 1);
  EXPECT_EQ(rpg.missileInBarrel->activeSelf(), rpg.ammo() > 0);
  while (rpg.ammo() > 0) rpg.PushBullet();
  EXPECT_FALSE(rpg.missileInBarrel->activeSelf());
  // Ammo is 0 after the loop, so this call takes the empty path.
  rpg.PushBullet();
  EXPECT_TRUE(rpg.isReloading) << "an empty launcher reloads";
}

TEST(MissileTurret, AllAtOneSendsOneShotPerPivotAndLosesAsManyRounds) {
  SpecialWeaponWorld w;
  PlayerWeaponManager& manager = w.SpawnHolding("Pistol");
  engine::GameObject& mount = w.world().CreateObject("Turret");
  engine::GameObject& left = w.world().CreateObject("Left", &mount.transform());
  engine::GameObject& right = w.world().CreateObject("Right", &mount.transform());
  left.transform().SetLocalPosition(Vec3(-1, 2, 0));
  right.transform().SetLocalPosition(Vec3(1, 2, 0));
  auto& turret = mount.AddComponent<weapons::MissileTurretGun>();
  turret.bulletPivots = {&left.transform(), &right.transform()};
  turret.shootType = weapons::ShootType::AllAtOne;
  // Shots go out through the holder's motor, which is why "GunBullet" objects of the pistol are
  // counted below.
  turret.shootRPCDelegate = manager.GetComponent<CharacterMotor>();
  turret.parentNetView = manager.GetComponent<CharacterMotor>()->netView();
  const int ammo = turret.ammo();
  // Taken before firing so that the check compares the difference: two pivots, two more bullets.
  const int bullets = w.CountActiveNamed("GunBullet");
  mount.SendMessage("PushBulletEvent");
  EXPECT_EQ(turret.ammo(), ammo - 2);
  EXPECT_EQ(turret.shootedBulletsCount, 2);
  EXPECT_EQ(w.CountActiveNamed("GunBullet"), bullets + 2) << "two synchronised shots of the holder's gun";
}

TEST(Bow, TheNockedArrowFollowsTheHoldersAnimationEvents) {
  SpecialWeaponWorld w;
  PlayerWeaponManager& manager = w.SpawnHolding("Bow");
  auto& bow = dynamic_cast<weapons::Bow&>(*manager.CurrentWeapon);
  // The events are sent to the object carrying the animator, not to the bow, so the test covers
  // their way from the model to the weapon in hand.
  engine::GameObject& model = manager.GetComponent<character::CharacterAnimation>()->animator->gameObject();
  EXPECT_FALSE(bow.arrow->activeSelf());
  model.SendMessage("ShowArrow");
  EXPECT_TRUE(bow.arrow->activeSelf());
  model.SendMessage("HideArrow");
  EXPECT_FALSE(bow.arrow->activeSelf());
}

}  // namespace
}  // namespace weaponmodeltest
