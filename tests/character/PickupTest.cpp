#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatRoom.h"
#include "character/CharacterMotor.h"
#include "character/JetPack.h"
#include "engine/GameObject.h"
#include "engine/physics/SphereCollider.h"

namespace charactertest {
namespace {

// Client 1's rooster stands in a pickup that every client has its own copy of. Only its owner decides
// on the touch; the other clients keep their copies until told (this room has no bonus generator to
// carry that word: the match's pickups show it).
TEST(Pickups, OurPlayerTakesOnlyWhatItCanUseAndTheOthersDoNotTakeOnTouch) {
  struct Case {
    const char* tag;
    float hp;
    float fuel;
    bool ownerTakes;
    float hpAfter;
    float fuelAfter;
  };
  const Case cases[] = {
      {"Life", 70, 15, false, 70, 15},  // at full health the heart stays for us
      {"Life", 60, 15, true, 70, 15},   // capped
      {"Life", 30, 15, true, 55, 15},
      {"JetPack", 70, 15, false, 70, 15},  // a full tank
      {"JetPack", 70, 5, true, 70, 12},
      {"LootGun", 70, 15, true, 70, 15},
      // Ammo always goes into the clip; the hand grenade stock starts full.
      {"Ammo", 70, 15, true, 70, 15},
      {"Grenade", 70, 15, false, 70, 15},
      {"Untagged", 70, 15, false, 70, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.hp) + " HP, fuel " + std::to_string(c.fuel));
    CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}});
    room.SetHp(1, c.hp);
    room.Own(1).myJetPack->fuelCount = c.fuel;
    std::vector<engine::Ref<engine::GameObject>> pickups;
    for (size_t i = 0; i < 3; ++i) {
      engine::GameObject& pickup = room.sim.World(i).CreateObject("Pickup");
      pickup.SetTag(c.tag);
      pickup.transform().SetPosition(room.Copy(i, 1).transform().position() + Vec3(0, 0.5f, 0));
      auto& trigger = pickup.AddComponent<engine::SphereCollider>();
      trigger.SetRadius(0.3f);
      trigger.SetIsTrigger(true);
      pickups.emplace_back(&pickup);
    }
    room.Settle();
    EXPECT_EQ(static_cast<bool>(pickups[1]), !c.ownerTakes) << "our client";
    EXPECT_TRUE(pickups[0]) << "client 0";
    EXPECT_TRUE(pickups[2]) << "client 2";
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(room.Copy(i, 1).HP(), c.hpAfter) << "client " << i;
    EXPECT_EQ(room.Own(1).myJetPack->fuelCount, c.fuelAfter);
  }
}

}  // namespace
}  // namespace charactertest
