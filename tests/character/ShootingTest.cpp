#include <gtest/gtest.h>

#include <string>

#include "CombatRoom.h"
#include "character/CharacterMotor.h"
#include "core/CameraMode.h"
#include "engine/Transform.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace charactertest {
namespace {

// The chest of a standing rooster, above its feet.
constexpr float CHEST_HEIGHT = 0.8f;

bool DeadEverywhere(CombatRoom& room, size_t victim) {
  for (size_t i = 0; i < room.sim.Size(); ++i) {
    if (room.Copy(i, victim).IsAlive()) return false;
  }
  return true;
}

// Client 0's rooster aims at client 1's chest and holds fire through its clips and reloads until
// the victim is dead everywhere: one death, one kill for the shooter, the same killer on every
// client, also over a slow lossy link.
TEST(Shooting, HoldingFireAtAnEnemyKillsItOnceAndCreditsTheShooterEverywhere) {
  struct Case {
    const char* name;
    service::LinkConditions link;
  };
  const Case cases[] = {
      {"a quick link", {.latency = 0.03, .jitter = 0.01}},
      {"100 ms and 10% loss", {.latency = 0.1, .jitter = 0.02, .loss = 0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatRoom room({.teams = {TeamID::None, TeamID::None}, .link = c.link});
    CharacterMotor& shooter = room.Own(0);
    const auto* manager = shooter.GetComponent<weapons::PlayerWeaponManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->CurrentWeapon, nullptr);
    const bool killed = room.sim.RunUntil(
        [&] {
          const Vec3 chest = room.Copy(0, 1).transform().position() + Vec3(0, CHEST_HEIGHT, 0);
          shooter.SetTargetAndLookPoint(chest, core::CamMode::TPSnormal);
          if (!shooter.isNowShooting) shooter.StartShoot(0);
          return DeadEverywhere(room, 1);
        },
        20.0);
    ASSERT_TRUE(killed) << "the victim dies on every client";
    EXPECT_LT(manager->CurrentWeapon->ammo(), manager->CurrentWeapon->MAX_AMMO) << "rounds were fired";
    shooter.StopShooting();
    room.Settle(1.0);
    for (size_t i = 0; i < room.sim.Size(); ++i) {
      SCOPED_TRACE("client " + std::to_string(i));
      EXPECT_EQ(room.Copy(i, 1).playerInfo.deathCount, 1);
      EXPECT_EQ(room.Copy(i, 1).lastKillerId, room.viewIds[0]);
      EXPECT_EQ(room.Copy(i, 0).fragsCount, 1);
      EXPECT_EQ(room.Copy(i, 0).playerInfo.deathCount, 0);
    }
  }
}

}  // namespace
}  // namespace charactertest
