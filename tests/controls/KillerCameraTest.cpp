/*
 * Runs a killer camera in a bare world and checks the main view at two moments of its sequence.
 * The first 30 frames of 1/60 s reach the pulled-back pose with lookingFX set; 40 more, about 1.17
 * s in all, reach the side view with it cleared. Both poses are computed from the fixed eye and
 * killer positions.
 */
#include <gtest/gtest.h>

#include "controls/KillerCamera.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace bottest {
namespace {

using engine::Vec3;

// With a killer known, the view pulls back from where the eyes were, then watches the killer from its
// left side.
TEST(KillerCamera, PullsBackThenWatchesTheKillerFromTheSide) {
  engine::World world;
  world.logger().SetSink(nullptr);
  engine::GameObject& view = world.CreateObject("MainCamera");
  view.SetTag("MainCamera");
  view.AddComponent<engine::Camera>();
  const Vec3 eyes(0, 1.6f, 0);
  view.transform().SetPositionAndRotation(eyes, engine::Quat::Identity());
  engine::GameObject& killer = world.CreateObject("Killer");
  killer.transform().SetPosition(Vec3(10, 0, 5));
  auto& camera = world.CreateObject("Cameras").AddComponent<controls::KillerCamera>();
  camera.SetTarget(&killer.transform());

  for (int frame = 0; frame < 30; ++frame) world.Step(1.0 / 60);
  const Vec3 back = eyes - Vec3::Forward() * controls::KillerCamera::PULL_BACK +
                    Vec3::Up() * controls::KillerCamera::PULL_UP;
  EXPECT_LT(Vec3::Distance(view.transform().position(), back), 1e-3f) << "pulled back";
  EXPECT_TRUE(camera.lookingFX);

  for (int frame = 0; frame < 40; ++frame) world.Step(1.0 / 60);
  EXPECT_FALSE(camera.lookingFX);
  // The killer is unrotated, so its left is -X: the view belongs at (10 - 3, 1.92, 5) = (7, 1.92,
  // 5).
  const Vec3 side = Vec3(10, 0, 5) - Vec3::Right() * 3 + Vec3::Up() * 1.92f;
  EXPECT_LT(Vec3::Distance(view.transform().position(), side), 1e-3f);
  const Vec3 towards = (Vec3(10, 1.47f, 5) - side).Normalized();
  // A dot product above 0.9999 allows under one degree of error.
  EXPECT_GT(Vec3::Dot(view.transform().forward(), towards), 0.9999f);
}

}  // namespace
}  // namespace bottest
