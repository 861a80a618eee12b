#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "character/CharacterMotor.h"
#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "service/client/NetViewComponent.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"
#include "weapons/ArmedWorld.h"
#include "weapons/BaseMeleeWeapon.h"

namespace weaponmodeltest {
namespace {

struct SpecialCase {
  const char* gunId;
  float distance;    // from the holder's feet to the target's
  bool exactDamage;  // the hit is the weapon's own damage (a blast's falls off with distance)
  bool usesRounds;
  float reach;  // infinity: a projectile bounds it
};

// Three clients in one room; client 0 holds a weapon of its rooster's set, client 1's rooster stands
// ahead of it, client 2 looks on.
class SpecialWeaponRoom : public ::testing::TestWithParam<SpecialCase>, protected RangeRoom {
 protected:
  SpecialWeaponRoom() : RangeRoom(5) {}

  // Client `owner` spawns a rooster facing +z; the room runs until every client has its copy.
  int Spawn(size_t owner, const Vec3& feet) {
    engine::World::Scope scope(sim.World(owner));
    engine::GameObject* spawned = sim.Client(owner).Instantiate(
        "Rooster", feet, Quat::Identity(), 0, {static_cast<uint8_t>(core::TeamID::None), 0, 0, 0, 0});
    EXPECT_NE(spawned, nullptr);
    const int viewId = spawned->GetComponent<service::NetViewComponent>()->viewId;
    EXPECT_TRUE(sim.RunUntil([&] {
      for (size_t i = 0; i < sim.Size(); ++i) {
        if (!Copy(i, viewId)) return false;
      }
      return true;
    }));
    return viewId;
  }

  CharacterMotor* Copy(size_t i, int viewId) { return support::RoosterCopy(sim, i, viewId); }
  PlayerWeaponManager& Manager(size_t i, int viewId) { return Arm(*Copy(i, viewId)); }
};

// The weapon is one of the rooster's own set: the holder switches to it, fires toward the rooster of
// another client, and that rooster's owner takes the blow, burst or projectile once, every client
// showing the same hit points; no client's damage is refused, since only the holder's applies it.
TEST_P(SpecialWeaponRoom, ARoosterFiresItFromItsHandAndTheHitLandsOnceOnAnotherClient) {
  const SpecialCase& c = GetParam();
  const int holderId = Spawn(0, Vec3(0, 0.05f, 0));
  const int victimId = Spawn(1, Vec3(0, 0.05f, c.distance));
  sim.RunFor(0.5);

  PlayerWeaponManager& holder = Manager(0, holderId);
  holder.SelectWeapon(std::string(c.gunId));
  ASSERT_TRUE(sim.RunUntil([&] {
    for (size_t i = 0; i < sim.Size(); ++i) {
      const BaseWeaponScript* weapon = Manager(i, holderId).CurrentWeapon;
      if (!weapon || weapon->gunId() != c.gunId) return false;
    }
    return true;
  }));
  BaseWeaponScript& weapon = *holder.CurrentWeapon;
  EXPECT_EQ(weapon.UsesRounds(), c.usesRounds);
  EXPECT_EQ(weapon.Reach(), c.reach);
  // One round in the clip: a launcher or bow fires once, then reloads while the fire stops.
  weapon.SetAmmo(1);

  CharacterMotor& victim = *Copy(1, victimId);
  const float full = victim.HP();
  int hits = 0;
  const core::Subscription counted = victim.DamagedBySomeone.Subscribe([&](CharacterMotor&, int from) {
    EXPECT_EQ(from, holderId);
    ++hits;
  });
  holder.bulletTargetPoint = victim.transform().position() + Vec3(0, 1, 0);
  HoldFire(holder);
  ASSERT_TRUE(sim.RunUntil([&] { return hits > 0; }, 5)) << c.gunId << " never reached the target";
  Copy(0, holderId)->StopShooting();
  sim.RunFor(2);

  EXPECT_EQ(hits, 1);
  const auto* melee = dynamic_cast<const weapons::BaseMeleeWeapon*>(&weapon);
  const float expected =
      melee && melee->weaponClass == weapons::WeaponClass::Melee ? melee->damagePerHit : weapon.damage();
  if (c.exactDamage) {
    EXPECT_FLOAT_EQ(full - victim.HP(), expected);
  } else {
    EXPECT_GT(full - victim.HP(), 0);
  }
  for (size_t i = 0; i < sim.Size(); ++i) {
    EXPECT_FLOAT_EQ(Copy(i, victimId)->HP(), victim.HP()) << "client " << i;
    EXPECT_FLOAT_EQ(Copy(i, holderId)->HP(), Copy(0, holderId)->HP()) << "client " << i;
    EXPECT_FALSE(support::Logged(sim.World(i), "refused")) << "client " << i;
  }
}

constexpr float NO_BOUND = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Set, SpecialWeaponRoom,
    ::testing::Values(SpecialCase{"Katana", 1.6f, true, false, weapons::BaseMeleeWeapon::REACH},
                      SpecialCase{"Chainsaw", 1.6f, true, false, weapons::BaseMeleeWeapon::REACH},
                      SpecialCase{"BoxingGloves", 1.6f, true, false, weapons::BaseMeleeWeapon::REACH},
                      SpecialCase{"FlameThrower", 3, true, false, 5},
                      SpecialCase{"Bow", 8, true, true, NO_BOUND},
                      SpecialCase{"MiniRPG", 8, false, true, NO_BOUND},
                      SpecialCase{"GrenadeLauncher", 4, false, true, NO_BOUND}),
    [](const auto& info) { return std::string(info.param.gunId); });

}  // namespace
}  // namespace weaponmodeltest
