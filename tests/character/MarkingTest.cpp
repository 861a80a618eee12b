/*
 * Checks which characters get a fresh lastAtGunPointTime from our player's looking: one in the
 * open does, one behind a wall does not.
 */
#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"

namespace charactertest {
namespace {

TEST(CharacterMarking, OurPlayerMarksTheCharactersItCanSeeButNotOnesBehindAWall) {
  CharacterWorld w;
  {
    engine::World::SpawnBatch batch(w.world());
    engine::GameObject& controller = w.world().CreateObject("GameController");
    controller.AddComponent<service::NetViewComponent>();
    controller.AddComponent<match::GameController>();
  }
  // The wall spans x 9.5 to 10.5 and z -10 to 10, so it cuts the line to (15, 0) but not the one
  // to (6, 6).
  w.AddBox("Wall", Vec3(10, 2, 0), Vec3(1, 4, 20));
  CharacterMotor& us = w.Spawn(Vec3(0, 0.05f, 0));
  CharacterMotor& inSight = w.Spawn(Vec3(6, 0.05f, 6));
  CharacterMotor& behindTheWall = w.Spawn(Vec3(15, 0.05f, 0));
  ASSERT_EQ(match::GameController::instance(w.world())->Players.size(), 3u);
  // Paused characters do not look, so only ours marks anyone.
  inSight.EnterPauseMode();
  behindTheWall.EnterPauseMode();
  // Clears marks left by the spawning, so a 0 at the end means no mark during the run.
  for (CharacterMotor* motor : {&us, &inSight, &behindTheWall}) motor->lastAtGunPointTime = 0;

  w.Run(0.5f);
  const float now = static_cast<float>(w.world().time().time);
  EXPECT_NEAR(inSight.lastAtGunPointTime, now, 1e-3f);
  EXPECT_EQ(behindTheWall.lastAtGunPointTime, 0);
  EXPECT_EQ(us.lastAtGunPointTime, 0) << "nobody else looks";
}

}  // namespace
}  // namespace charactertest
