#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "companions/ZombieManager.h"
#include "companions/ZombieRoom.h"
#include "engine/GameObject.h"

namespace companionstest {
namespace {

// The kinds each zombie of a wave takes: wave 1 and 2 only the first, a new kind every two waves.
TEST(ZombieWaveDesign, AWavesCountAndKindsGrowWithItsNumber) {
  struct Case {
    int wave;
    int count;
    int kinds;
  };
  for (const Case& c : {Case{1, 4, 1}, Case{2, 6, 1}, Case{3, 8, 2}, Case{5, 12, 3}, Case{9, 20, 3}}) {
    EXPECT_EQ(ZombieManager::WaveCount(c.wave), c.count) << "wave " << c.wave;
    EXPECT_EQ(ZombieManager::KindsInWave(c.wave, 3), c.kinds) << "wave " << c.wave;
  }
}

// The zombies of a wave far from the roosters, so that the test decides when they die.
ZombieRoom::Options FarPoints(size_t clients) {
  ZombieRoom::Options options;
  options.clients = clients;
  options.roosters = {Vec3(-60, 0.05f, -60), Vec3(-56, 0.05f, -60), Vec3(-52, 0.05f, -60)};
  options.roosters.resize(clients);
  options.zombiePoints = {Vec3(60, 0.3f, 60), Vec3(56, 0.3f, 60)};
  return options;
}

// Client `hitter` hits every living zombie it sees hard enough to kill it, as its rooster.
void KillEveryZombie(ZombieRoom& room, size_t hitter) {
  for (BotController* bot : room.LivingZombies(hitter)) bot->Damage(1000, room.viewIds[hitter]);
}

bool EveryClientAtWave(ZombieRoom& room, int wave, size_t zombies) {
  for (size_t i = 0; i < room.sim.Size(); ++i) {
    if (!room.sim.Client(i).InRoom()) continue;
    if (room.Waves(i).currentWave != wave || room.LivingZombies(i).size() != zombies) return false;
  }
  return true;
}

TEST(ZombieWaves, TheNextWaveFollowsTheLastKillOnEveryClient) {
  ZombieRoom room(FarPoints(2));
  std::vector<int> announced;
  auto listening = room.Waves(1).WaveChanged.Subscribe([&](int wave) { announced.push_back(wave); });
  ASSERT_TRUE(room.sim.RunUntil([&] { return EveryClientAtWave(room, 1, 4); }, 10));

  KillEveryZombie(room, 1);
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.LivingZombies(0).empty(); }, 2));
  const double cleared = room.sim.Now();
  ASSERT_TRUE(room.sim.RunUntil([&] { return EveryClientAtWave(room, 2, 6); }, 10));
  EXPECT_NEAR(room.sim.Now() - cleared, ZombieManager::BREAK_AFTER_WAVE, 0.5)
      << "long before the wave's time limit";
  for (size_t i = 0; i < room.sim.Size(); ++i) EXPECT_EQ(room.Waves(i).zombiesKilled, 4) << "client " << i;
  EXPECT_EQ(announced, (std::vector<int>{1, 2})) << "each wave told once";

  // Wave 3 brings the second kind.
  KillEveryZombie(room, 0);
  ASSERT_TRUE(room.sim.RunUntil([&] { return EveryClientAtWave(room, 3, 8); }, 10));
  std::set<std::string> kinds;
  for (BotController* bot : room.LivingZombies(1)) kinds.insert(bot->netView()->TemplateName());
  EXPECT_EQ(kinds, (std::set<std::string>{"Zombie", "ZombieRunner"}));
}

TEST(ZombieWaves, APeriodEndsWhenEveryRoosterIsDead) {
  ZombieRoom room(FarPoints(2));
  ASSERT_TRUE(room.sim.RunUntil([&] { return EveryClientAtWave(room, 1, 4); }, 10));
  int finishedAt = -1;
  auto listening = room.Waves(1).SurvivalFinished.Subscribe([&](int wave, int) { finishedAt = wave; });
  for (size_t owner = 0; owner < 2; ++owner) room.Rooster(0, owner).ApplyDamage(1000, 0);
  ASSERT_TRUE(room.sim.RunUntil([&] { return finishedAt >= 0; }, 3));
  EXPECT_EQ(finishedAt, 1);
  EXPECT_TRUE(
      room.sim.RunUntil([&] { return room.LivingZombies(0).empty() && room.LivingZombies(1).empty(); }, 2))
      << "the master client removes the zombies left";
  for (size_t i = 0; i < room.sim.Size(); ++i) {
    EXPECT_FALSE(room.Waves(i).isPeriodRunning) << "client " << i;
    EXPECT_EQ(ZombieManager::BestScore(room.sim.World(i)), 1) << "client " << i << "'s best wave";
  }
}

// The master client leaves in the middle of a wave: the next master owns its zombies, which go on
// hunting and hitting, and runs the waves on from where they were.
TEST(ZombieWaves, WhenTheMasterLeavesTheNextMasterTakesItsZombiesAndTheWavesOver) {
  ZombieRoom room(FarPoints(3));
  ASSERT_TRUE(room.sim.RunUntil([&] { return EveryClientAtWave(room, 1, 4); }, 10));
  const int zombie = room.LivingZombies(1).front()->netView()->viewId;

  ASSERT_TRUE(room.sim.Client(0).LeaveRoom());
  ASSERT_TRUE(room.sim.RunUntil(
      [&] { return room.sim.Client(1).IsMasterClient() && room.Bot(1, zombie)->IsMine(); }));
  EXPECT_FALSE(room.Bot(2, zombie)->IsMine());
  EXPECT_EQ(room.LivingZombies(1).size(), 4u) << "the leaver's zombies stay";

  BotController& handed = *room.Bot(1, zombie);
  const float full = room.Rooster(1, 1).HP();
  ASSERT_TRUE(room.sim.RunUntil([&] { return handed.targetPlayer.Get() != nullptr; }, 3));
  // Bring the prey to the zombie rather than wait for the walk across the map.
  room.Rooster(2, 2).gameObject().transform().SetPosition(handed.transform().position() + Vec3(0, 0, 1));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Rooster(1, 2).HP() < full; }, 10))
      << "the zombie still hits";

  KillEveryZombie(room, 2);
  ASSERT_TRUE(room.sim.RunUntil([&] { return EveryClientAtWave(room, 2, 6); }, 10));
  EXPECT_EQ(room.Waves(2).zombiesKilled, 4);
}

}  // namespace
}  // namespace companionstest
