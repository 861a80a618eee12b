/*
 * Moves a target to two places and checks after one step each time that the minimap camera is
 * already above it, with no easing.
 */
#include <gtest/gtest.h>

#include "controls/MiniMapCamera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace bottest {
namespace {

using engine::Vec3;

TEST(MiniMapCamera, FollowsItsTargetFromAboveLookingDownWithTheMapsNorthUp) {
  engine::World world;
  world.logger().SetSink(nullptr);
  engine::GameObject& target = world.CreateObject("Target");
  auto& miniMap = world.CreateObject("MiniMap").AddComponent<controls::MiniMapCamera>();
  miniMap.target = &target;
  // The second point is at y = 2, so the height must be added to the target's own.
  for (const Vec3& at : {Vec3(3, 0, 4), Vec3(-20, 2, 7)}) {
    target.transform().SetPosition(at);
    world.Step(0.02);
    EXPECT_LT(Vec3::Distance(miniMap.transform().position(), at + Vec3(0, miniMap.height, 0)), 1e-4f);
    EXPECT_LT(Vec3::Distance(miniMap.transform().forward(), Vec3::Down()), 1e-4f);
    // Looking straight down leaves the roll open; this pins it to +Z.
    EXPECT_LT(Vec3::Distance(miniMap.transform().up(), Vec3::Forward()), 1e-4f);
  }
}

}  // namespace
}  // namespace bottest
