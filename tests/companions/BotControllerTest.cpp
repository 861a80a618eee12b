#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "companions/DragonFireAttackEvents.h"
#include "companions/InvZombie.h"
#include "companions/ZombieManager.h"
#include "companions/ZombieRoom.h"
#include "core/RpcTarget.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"

namespace companionstest {
namespace {

using core::RpcTarget;

float HorizontalDistance(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

struct ChaseCase {
  const char* name;
  bool navMesh;
};

class ZombieChase : public ::testing::TestWithParam<ChaseCase> {};

// The master client's zombie goes after the nearest rooster (client 1's), stops within reach and hits
// it for its damage per attack; the rooster's owner accepts the hits and every client sees the zombie
// where its owner has it.
TEST_P(ZombieChase, AZombieChasesTheNearestRoosterAndHitsIt) {
  ZombieRoom room({.navMesh = GetParam().navMesh,
                   .roosters = {Vec3(-20, 0.05f, 0), Vec3(4, 0.05f, 0)},
                   .mode = core::GameMode::PvP});
  const int zombie = room.SpawnZombie(Vec3(4, 0.05f, 14));
  BotController& owned = *room.Bot(0, zombie);
  CharacterMotor& prey = room.Rooster(1, 1);
  const float full = prey.HP();

  ASSERT_TRUE(room.sim.RunUntil([&] { return prey.HP() < full; }, 15)) << "the zombie reaches its prey";
  EXPECT_EQ(owned.targetPlayer.Get(), &room.Rooster(0, 1)) << "the nearer rooster is the target";
  EXPECT_TRUE(owned.isAttacking);
  EXPECT_FLOAT_EQ(prey.HP(), full - owned.damagePerAttack);
  EXPECT_LT(HorizontalDistance(owned.transform().position(), prey.transform().position()), owned.attackDist);
  room.sim.RunFor(0.5);
  for (size_t i = 0; i < room.sim.Size(); ++i) {
    EXPECT_TRUE(room.Bot(i, zombie)->isAttacking) << "client " << i;
    EXPECT_LT(HorizontalDistance(room.Bot(i, zombie)->transform().position(), owned.transform().position()),
              0.3f)
        << "client " << i << " shows the zombie where its owner has it";
  }
  EXPECT_EQ(room.sim.Client(1).RefusedCalls(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Steering, ZombieChase,
                         ::testing::Values(ChaseCase{"NavMesh", true}, ChaseCase{"Straight", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZombieStraight, WithoutANavigationMeshAZombieWalksStraightAtFourUnitsASecondFacingItsTarget) {
  ZombieRoom room(
      {.navMesh = false, .roosters = {Vec3(0, 0.05f, 0), Vec3(0, 0.05f, 40)}, .mode = core::GameMode::PvP});
  const int zombie = room.SpawnZombie(Vec3(0, 0.05f, 10));
  BotController& owned = *room.Bot(0, zombie);
  ASSERT_TRUE(room.sim.RunUntil([&] { return owned.targetPlayer.Get() != nullptr; }));
  room.sim.RunFor(0.2);
  const Vec3 from = owned.transform().position();
  room.sim.RunFor(1.0);
  const Vec3 to = owned.transform().position();
  EXPECT_NEAR(HorizontalDistance(from, to), companions::InvZombie::STRAIGHT_SPEED, 0.2f);
  EXPECT_LT(to.z, from.z) << "towards the rooster at the origin";
  EXPECT_NEAR(owned.transform().eulerAngles().y, 180, 1) << "facing it";
}

// A hostile client forges what only the zombie's owner, or whoever controls an attacker, may send:
// nothing of it lands on the other clients.
TEST(ZombieRoomSecurity, AHostileClientsForgedHitsAndHealthAreRefused) {
  ZombieRoom room({.clients = 3,
                   .roosters = {Vec3(-30, 0.05f, 0), Vec3(30, 0.05f, 0), Vec3(30, 0.05f, 30)},
                   .mode = core::GameMode::PvP});
  const int zombie = room.SpawnZombie(Vec3(-30, 0.05f, 60));
  const float full = room.Rooster(1, 1).HP();
  const float zombieHp = room.Bot(0, zombie)->hp;
  const uint64_t refusedBefore = room.sim.Client(0).RefusedCalls() + room.sim.Client(1).RefusedCalls();

  // Client 2 claims a zombie hit on client 1's rooster, kills the zombie outright, and hits the
  // zombie in the name of client 1's rooster.
  room.sim.Client(2).FindView(room.viewIds[1])->RPC("DamageRPC", RpcTarget::All, 30.0f, int32_t{zombie});
  room.sim.Client(2).FindView(zombie)->RPC("UpdateHP", RpcTarget::All, int16_t{0});
  room.sim.Client(2).FindView(zombie)->RPC("DamageRPC", RpcTarget::All, 500.0f, int32_t{room.viewIds[1]});
  room.sim.RunFor(1);

  EXPECT_FLOAT_EQ(room.Rooster(1, 1).HP(), full);
  EXPECT_FLOAT_EQ(room.Rooster(0, 1).HP(), full);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(room.Bot(i, zombie)->hp, zombieHp) << "client " << i;
  }
  EXPECT_GT(room.sim.Client(0).RefusedCalls() + room.sim.Client(1).RefusedCalls(), refusedBefore);

  // The same hit from the client that controls the rooster lands, on every client.
  room.Bot(1, zombie)->Damage(25, room.viewIds[1]);
  room.sim.RunFor(1);
  for (size_t i = 0; i < room.sim.Size(); ++i) {
    EXPECT_FLOAT_EQ(room.Bot(i, zombie)->hp, zombieHp - 25) << "client " << i;
  }
}

// A full wave belongs to the master client: its zombies' pose streams stay within what the relay lets
// one client send in a second, and every copy still follows its zombie.
TEST(ZombieRoomTraffic, AFullWaveOfOneOwnerKeepsItInTheRoom) {
  ZombieRoom room({.roosters = {Vec3(0, 0.05f, 0), Vec3(4, 0.05f, 0)}, .mode = core::GameMode::PvP});
  std::vector<int> zombies;
  for (int i = 0; i < ZombieManager::MAX_ALIVE; ++i) {
    const Vec3 at(-30.0f + 2.0f * static_cast<float>(i % 30), 0.05f,
                  30.0f + 3.0f * static_cast<float>(i / 30));
    engine::GameObject* zombie =
        room.sim.Client(0).InstantiateSceneObject("Zombie", at, engine::Quat::Identity());
    ASSERT_NE(zombie, nullptr);
    zombies.push_back(zombie->GetComponent<service::NetViewComponent>()->viewId);
  }
  room.sim.RunFor(4);
  ASSERT_TRUE(room.sim.Client(0).InRoom());
  for (int zombie : zombies) {
    ASSERT_NE(room.Bot(1, zombie), nullptr);
    // A walking copy trails its zombie by the spacing of the samples and the delay of the link.
    EXPECT_LT(HorizontalDistance(room.Bot(1, zombie)->transform().position(),
                                 room.Bot(0, zombie)->transform().position()),
              1.5f);
  }
  EXPECT_LT(room.Bot(0, zombies[0])->transform().position().z, 29) << "they came after the roosters";
}

TEST(ZombieSandbox, AtMostFivePlacedZombiesLiveAtOnce) {
  ZombieRoom room({.mode = core::GameMode::Sandbox});
  std::vector<int> placed;
  for (int i = 0; i < companions::InvZombie::MAX_IN_SANDBOX; ++i) {
    EXPECT_TRUE(companions::InvZombie::CanPlaceInSandbox(room.sim.World(1)));
    engine::GameObject* zombie = room.sim.Client(1).Instantiate("Zombie", Vec3(-40.0f + 3.0f * i, 0.05f, 40),
                                                                engine::Quat::Identity());
    ASSERT_NE(zombie, nullptr);
    placed.push_back(zombie->GetComponent<service::NetViewComponent>()->viewId);
  }
  room.sim.RunFor(0.5);
  EXPECT_FALSE(companions::InvZombie::CanPlaceInSandbox(room.sim.World(1)));
  EXPECT_FALSE(companions::InvZombie::CanPlaceInSandbox(room.sim.World(0)));
  room.Bot(0, placed[0])->Damage(1000, room.viewIds[0]);
  ASSERT_TRUE(
      room.sim.RunUntil([&] { return !room.Bot(1, placed[0]) || !room.Bot(1, placed[0])->IsAlive(); }));
  EXPECT_TRUE(companions::InvZombie::CanPlaceInSandbox(room.sim.World(1)));
}

// A fire-breathing creature's clip events show its fire with its sound, and put both out.
TEST(DragonFireAttackEvents, TheClipEventsLightAndPutOutTheFire) {
  support::ContentWorld w;
  engine::GameObject& model = w.world().CreateObject("Model");
  engine::GameObject& fire = w.world().CreateObject("Fire", &model.transform());
  auto& sound = fire.AddComponent<engine::AudioSource>();
  sound.clip = w.world().Get<engine::AudioClips>().Find("zombieDie");
  fire.SetActive(false);
  model.AddComponent<companions::DragonFireAttackEvents>().fire = &fire;
  w.Frames(1);
  model.SendMessage("StartFire");
  EXPECT_TRUE(fire.activeSelf());
  EXPECT_TRUE(sound.isPlaying());
  model.SendMessage("StopFire");
  EXPECT_FALSE(fire.activeSelf());
  EXPECT_FALSE(sound.isPlaying());
}

}  // namespace
}  // namespace companionstest
