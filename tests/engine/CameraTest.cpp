/*
 * Checks the camera's mapping between world points and screen pixels in both directions, and which
 * camera of a world counts as the main one. The projection tests share one turned camera.
 */
#include "engine/Camera.h"

#include <gtest/gtest.h>

#include "engine/World.h"

namespace {

using engine::Camera;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// world must be declared before camera, whose initializer creates the object in it.
struct CameraFixture : testing::Test {
  engine::World world;
  Camera& camera = world.CreateObject("cam").AddComponent<Camera>();
  const Vec2 screen{1280, 720};

  CameraFixture() {
    camera.transform().SetPosition(Vec3(0, 2, -10));
    camera.transform().SetRotation(Quat::Euler(0, 90, 0));  // looking along +x
  }
};

TEST_F(CameraFixture, PointAheadProjectsToTheCentreAtItsDistance) {
  // The point lies 25 units along +x from the camera, so z is the distance, not a depth between 0
  // and 1.
  auto pixel = camera.WorldToScreenPoint(Vec3(25, 2, -10), screen);
  ASSERT_TRUE(pixel);
  EXPECT_NEAR(pixel->x, 640, 0.01f);
  EXPECT_NEAR(pixel->y, 360, 0.01f);
  EXPECT_NEAR(pixel->z, 25, 1e-3f);
  // Right of the view is world -z here; up stays up.
  auto right = camera.WorldToScreenPoint(Vec3(25, 4, -12), screen);
  ASSERT_TRUE(right);
  EXPECT_GT(right->x, 640);
  EXPECT_GT(right->y, 360);
  // Five units behind the camera: no pixel at all.
  EXPECT_FALSE(camera.WorldToScreenPoint(Vec3(-5, 2, -10), screen));
}

TEST_F(CameraFixture, RayThroughAPixelMeetsWhatProjectsThere) {
  const Vec3 target(30, 5, -3);
  auto pixel = camera.WorldToScreenPoint(target, screen);
  ASSERT_TRUE(pixel);
  engine::Ray ray = camera.ScreenPointToRay(Vec2(pixel->x, pixel->y), screen);
  const Vec3 toTarget = (target - ray.origin).Normalized();
  // A dot product within 1e-4 of 1 allows about 0.8 degrees between the directions.
  EXPECT_NEAR(Vec3::Dot(toTarget, ray.direction), 1.0f, 1e-4f);
}

TEST(Camera, MainPrefersTheTaggedCamera) {
  engine::World world;
  auto& plain = world.CreateObject("a").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), &plain);
  auto& main = world.CreateObject("b").AddComponent<Camera>();
  main.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), &main);
  // A disabled camera is passed over despite its tag.
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), &plain);
}

}  // namespace
