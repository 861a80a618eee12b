#include <gtest/gtest.h>

#include <string>

#include "ArmedWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "weapons/ArmGrenade.h"
#include "weapons/WeaponsPoolManager.h"

namespace weaponmodeltest {
namespace {

// A hand grenade going off at a rooster's chest reaches its capsule and both of its hit boxes (the
// head's doubles what it takes), yet the rooster loses the blast's damage once, whatever the
// grenade's damage.
TEST(Blast, ACharacterReachedByTheBlastOnSeveralCollidersTakesItsDamageOnce) {
  for (float damage : {5.0f, 20.0f}) {
    SCOPED_TRACE("damage " + std::to_string(damage));
    ArmedWorld world;
    CharacterMotor& rooster = world.SpawnRooster();
    world.Frames(3);
    const float hp = rooster.HP();
    ASSERT_GT(hp, damage);
    const Vec3 chest = rooster.transform().position() + Vec3(0, 0.8f, 0);
    int reached = 0;
    for (engine::Collider* collider : world.world().Get<engine::Physics>().OverlapSphere(chest, 2)) {
      if (collider->gameObject().GetComponentInParent<CharacterMotor>() == &rooster) ++reached;
    }
    ASSERT_GE(reached, 3) << "the capsule and both hit boxes are in reach";

    weapons::ArmGrenade* grenade =
        weapons::WeaponsPoolManager::instance(world.world())->SpawnGrenade(chest, Quat::Identity(), 2);
    ASSERT_NE(grenade, nullptr);
    grenade->damageRadius = 2;
    grenade->damage = damage;
    grenade->Explode();
    world.Frames(2);
    EXPECT_FLOAT_EQ(rooster.HP(), hp - damage);
  }
}

}  // namespace
}  // namespace weaponmodeltest
