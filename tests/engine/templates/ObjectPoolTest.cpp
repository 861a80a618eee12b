/*
 * Exercises a pool that hands out instances of a template and takes them back for reuse. The tests
 * count the world's objects and compare pointers to tell a reused instance from a new one, and
 * step the world to let delayed returns fall due.
 */
#include "engine/templates/ObjectPool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "TestComponents.h"

namespace templatestest {
namespace {

const char* const BULLET = "Samples/Bullet";

class ObjectPoolTest : public ::testing::Test {
 protected:
  // Has to be declared before pool, whose initialiser uses it: members are initialised in order of
  // declaration.
  std::unique_ptr<World> world = MakeTestWorld();
  ObjectPool& pool = world->Get<ObjectPool>();
};

TEST_F(ObjectPoolTest, WarmPoolSpawnsWithoutCreatingAndResetsTheTransform) {
  ASSERT_TRUE(pool.Prewarm(BULLET, 3));
  ASSERT_EQ(world->objects().size(), 3u);
  for (const auto& object : world->objects()) EXPECT_FALSE(object->activeSelf());

  GameObject& holder = world->CreateObject("Holder");
  std::set<GameObject*> seen;
  for (int round = 0; round < 4; ++round) {
    std::vector<GameObject*> spawned;
    for (int i = 0; i < 3; ++i) {
      GameObject* bullet = pool.Spawn(BULLET, Vec3(i, round, 0), Quat::Identity());
      ASSERT_NE(bullet, nullptr);
      EXPECT_TRUE(bullet->activeSelf());
      EXPECT_EQ(bullet->transform().parent(), nullptr);
      EXPECT_EQ(bullet->transform().position(), Vec3(i, round, 0));
      EXPECT_EQ(bullet->transform().localScale(), Vec3(0.5f, 0.5f, 0.5f));
      // Left stuck in a target and blown up by the game before it comes back.
      bullet->transform().SetParent(&holder.transform());
      bullet->transform().SetLocalScale(Vec3(9, 9, 9));
      spawned.push_back(bullet);
      seen.insert(bullet);
    }
    // Three bullets and the holder: 12 spawns over four rounds create nothing new. Recycle must
    // also take the bullets out of the holder, and the next round expects the template's scale of
    // 0.5 again instead of 9.
    EXPECT_EQ(world->objects().size(), 4u);
    for (GameObject* bullet : spawned) pool.Recycle(*bullet);
    EXPECT_EQ(holder.transform().childCount(), 0u);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ObjectPoolTest, PoolGrowsUnlessItHasALimit) {
  pool.Prewarm(BULLET, 1);
  EXPECT_NE(pool.Spawn(BULLET, Vec3(), Quat::Identity()), nullptr);
  EXPECT_NE(pool.Spawn(BULLET, Vec3(), Quat::Identity()), nullptr);
  EXPECT_EQ(world->objects().size(), 2u);

  // The limit counts instances that exist already: with two in use, a limit of 2 refuses the third
  // spawn with null and a log line.
  pool.SetLimit(BULLET, 2);
  EXPECT_EQ(pool.Spawn(BULLET, Vec3(), Quat::Identity()), nullptr);
  EXPECT_EQ(world->objects().size(), 2u);
  ASSERT_FALSE(world->logger().Lines().empty());
  EXPECT_EQ(world->logger().Lines().back().text,
            "pool Samples/Bullet has all its 2 instances in use: spawn refused");
}

TEST_F(ObjectPoolTest, DelayedRecycleSkipsAnInstanceSpawnedAgainMeanwhile) {
  GameObject* first = pool.Spawn(BULLET, Vec3(), Quat::Identity());
  GameObject* second = pool.Spawn(BULLET, Vec3(), Quat::Identity());
  pool.Recycle(*first, 0.5f);
  pool.Recycle(*second, 0.5f);
  pool.Recycle(*second);
  // The idle instance is reused while its 0.5 s return is still pending. That return belonged to
  // the earlier use, so when it falls due it must leave second active and take back just first.
  EXPECT_EQ(pool.Spawn(BULLET, Vec3(), Quat::Identity()), second);
  world->Step(0.25);
  EXPECT_TRUE(first->activeSelf());
  world->Step(0.25);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
}

TEST_F(ObjectPoolTest, DestroyedInstancesAreForgottenAndStrangersDestroyed) {
  GameObject* bullet = pool.Spawn(BULLET, Vec3(), Quat::Identity());
  world->Destroy(*bullet);
  GameObject* fresh = pool.Spawn(BULLET, Vec3(), Quat::Identity());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(world->objects().size(), 1u);

  // Recycle destroys an object that the pool did not spawn, rather than keeping or ignoring it.
  GameObject& stranger = world->CreateObject("Stranger");
  pool.Recycle(stranger);
  EXPECT_EQ(world->Find("Stranger"), nullptr);
}

}  // namespace
}  // namespace templatestest
