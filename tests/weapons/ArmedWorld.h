#pragma once

#include <gtest/gtest.h>

#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "data/StorageController.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace weaponmodeltest {

using character::CharacterMotor;
using engine::Quat;
using engine::Vec3;
using weapons::BaseWeaponScript;
using weapons::PlayerWeaponManager;

constexpr float DT = support::ContentWorld::FRAME_TIME;
// Positions in Weapons/WeaponSet.
constexpr int PISTOL = 0;
constexpr int AK = 1;
constexpr int SHOTGUN = 2;
constexpr int WEAPON_COUNT = 14;

// The rooster templates carry the weapon set in the right wing, with the weapon manager on the
// character (battle royale matches start with the pistol) and the animation event handler on its
// model. The owner's manager takes its weapon at once.
inline PlayerWeaponManager& Arm(CharacterMotor& motor) {
  auto* manager = motor.GetComponent<PlayerWeaponManager>();
  EXPECT_NE(manager, nullptr);
  return *manager;
}

inline engine::Animator& CharacterAnimator(const PlayerWeaponManager& manager) {
  return *manager.GetComponent<character::CharacterAnimation>()->animator;
}

// The owner presses fire toward its aim point: the weapon starts and the upper body takes the
// attack pose, whose clip raises the shot events while the button is held.
inline void HoldFire(PlayerWeaponManager& manager) {
  auto* motor = manager.GetComponent<CharacterMotor>();
  motor->SetTargetAndLookPoint(manager.bulletTargetPoint, core::CamMode::TPSnormal);
  motor->StartShoot(0);
}

// Three clients in the room "Range" over a link of 30 ms, each with the ground, the profile, the
// catalogue and the projectile pool.
struct RangeRoom {
  explicit RangeRoom(uint64_t seed) : sim(Options(seed)) {
    sim.AllInRoom("Range");
    for (size_t i = 0; i < sim.Size(); ++i) {
      engine::World::Scope scope(sim.World(i));
      support::AddGround(sim.World(i));
      support::AddMatchServices(sim.World(i));
    }
    sim.RunFor(0.1);
  }

  static sim::SimulationOptions Options(uint64_t seed) {
    sim::SimulationOptions options;
    options.seed = seed;
    options.clients = 3;
    options.link = {.latency = 0.03, .jitter = 0.01};
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }

  sim::Simulation sim;
};

// The game's world with the ground, the profile, the catalogue and the projectile pool.
class ArmedWorld : public support::ContentWorld {
 public:
  ArmedWorld() {
    support::AddMatchServices(world());
    Frames(2);
  }

  data::StorageController& profile() { return *data::StorageController::instance(world()); }

  // An armed rooster past its first frames, holding its menu choice and aiming 20 units ahead.
  PlayerWeaponManager& SpawnArmed(const Vec3& feet = Vec3(0, 0.05f, 0)) {
    PlayerWeaponManager& manager = Arm(SpawnRooster(feet));
    manager.bulletTargetPoint = feet + Vec3(0, 1, 20);
    Frames(3);
    return manager;
  }
};

}  // namespace weaponmodeltest
