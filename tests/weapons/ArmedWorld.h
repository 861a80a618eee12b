#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "app/GameComponents.h"
#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "data/DataModel.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "service/client/NetworkClient.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"
#include "weapons/WeaponsPoolManager.h"

namespace weaponmodeltest {

using character::CharacterMotor;
using engine::Quat;
using engine::Vec3;
using weapons::BaseWeaponScript;
using weapons::PlayerWeaponManager;

constexpr float DT = 1.0f / 60;
// Positions in Weapons/WeaponSet.
constexpr int PISTOL = 0;
constexpr int AK = 1;
constexpr int SHOTGUN = 2;
constexpr int WEAPON_COUNT = 7;

inline engine::WorldConfig ContentConfig() {
  engine::WorldConfig config;
  config.settings["content.dir"] = ROOSTER_CONTENT_DIR;
  return config;
}

// Everything a weapons world names in content, and the animator system made in advance.
inline void RegisterAll(engine::World& world) {
  world.Get<service::NetworkClient>();
  app::RegisterGameComponents(world.Get<engine::ComponentRegistry>());
  world.Get<engine::AnimatorSystem>();
}

// A floor whose top is at y = 0, the profile, the catalogue and the projectile pool.
inline void AddMatchGround(engine::World& world) {
  engine::World::SpawnBatch batch(world);
  engine::GameObject& floor = world.CreateObject("Floor");
  floor.transform().SetPosition(Vec3(0, -0.5f, 0));
  floor.AddComponent<engine::BoxCollider>().SetSize(Vec3(200, 1, 200));
  world.CreateObject("StorageController").AddComponent<data::StorageController>();
  world.CreateObject("DataModel").AddComponent<data::DataModel>();
  world.CreateObject("WeaponsPoolManager").AddComponent<weapons::WeaponsPoolManager>();
}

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

// One client outside any room (so it owns every view), with the ground and services.
class ArmedWorld {
 public:
  ArmedWorld() : world_(ContentConfig()), scope_(world_) {
    world_.logger().SetSink(nullptr);
    RegisterAll(world_);
    AddMatchGround(world_);
    Frames(2);
  }

  engine::World& world() { return world_; }
  data::StorageController& profile() { return *data::StorageController::instance(world_); }

  CharacterMotor& SpawnRooster(const Vec3& feet = Vec3(0, 0.05f, 0)) {
    engine::GameObject* object = engine::Templates::Spawn(world_, "Rooster", feet, Quat::Identity());
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<CharacterMotor>();
  }
  // An armed rooster past its first frames, holding its menu choice and aiming 20 units ahead.
  PlayerWeaponManager& SpawnArmed(const Vec3& feet = Vec3(0, 0.05f, 0)) {
    PlayerWeaponManager& manager = Arm(SpawnRooster(feet));
    manager.bulletTargetPoint = feet + Vec3(0, 1, 20);
    Frames(3);
    return manager;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world_.Step(DT);
  }
  void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / DT))); }

  bool Logged(std::string_view part) {
    for (const auto& line : world_.logger().Lines()) {
      if (line.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  engine::World world_;
  engine::World::Scope scope_;
};

}  // namespace weaponmodeltest
