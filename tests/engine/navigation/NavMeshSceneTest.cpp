/*
 * Bakes the navigation mesh from the colliders of a scene, either by a direct call or as a result
 * of loading a scene. BuildArena supplies the colliders, and the corners of the path between FROM
 * and TO tell whether the wall was baked. The mesh is a service of the world, so a later bake
 * replaces the earlier one.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/TestGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

constexpr int WALL_LAYER = 9;

// The floor and wall of testing::FloorWithWall as box colliders: the floor's top at y = 0.
void BuildArena(World& world) {
  GameObject& floor = world.CreateObject("floor");
  // A floor one unit thick, centred at -0.5, has its top at 0. The wall, 3 high and centred at
  // 1.5, stands on it.
  floor.transform().SetPosition(Vec3(0, -0.5f, 0));
  floor.AddComponent<BoxCollider>().SetSize(Vec3(20, 1, 20));
  GameObject& wall = world.CreateObject("wall");
  // A layer of its own lets a mask leave out the wall and keep the floor.
  wall.SetLayer(WALL_LAYER);
  wall.transform().SetPosition(Vec3(0, 1.5f, 0));
  wall.AddComponent<BoxCollider>().SetSize(Vec3(12, 3, 1));
}

// Sums the segments between neighbouring corners; an empty path or a single corner gives 0.
float Length(const std::vector<Vec3>& corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
  return length;
}

// The straight line between these points crosses z = 0 at x = -0.5, inside the wall, so a path
// around it needs at least three corners.
const Vec3 FROM(1, 0, -5), TO(-2, 0, 5);

class NavMeshSceneTest : public ::testing::Test {
 protected:
  World world;
  World::Scope scope{world};
};

TEST_F(NavMeshSceneTest, BakingTheCollidersGivesTheMeshOfTheirTriangles) {
  BuildArena(world);
  NavMesh& mesh = world.Get<NavMesh>();
  ASSERT_TRUE(mesh.BakeFromScene());
  const std::vector<Vec3> fromColliders = mesh.CalculatePath(FROM, TO);
  const Vec3 probes[] = {Vec3(0, 1, -0.6f), Vec3(9.9f, 0, 9.9f), Vec3(-6.2f, 0, 0), Vec3(3, 0, 4)};
  std::vector<std::optional<Vec3>> sampled;
  // Sampled now, because the second bake overwrites this mesh.
  for (const Vec3& probe : probes) sampled.push_back(mesh.SamplePosition(probe, 2.0f));

  const testing::TriangleSoup soup = testing::FloorWithWall();
  ASSERT_TRUE(mesh.Bake(soup.vertices, soup.triangles, NavMeshSettings{}));
  const std::vector<Vec3> fromTriangles = mesh.CalculatePath(FROM, TO);
  ASSERT_GE(fromColliders.size(), 3u);
  EXPECT_EQ(fromColliders.size(), fromTriangles.size());
  EXPECT_NEAR(Length(fromColliders), Length(fromTriangles), 0.05f);
  for (size_t i = 0; i < std::size(probes); ++i) {
    const std::optional<Vec3> expected = mesh.SamplePosition(probes[i], 2.0f);
    ASSERT_EQ(sampled[i].has_value(), expected.has_value()) << i;
    if (!expected) continue;
    EXPECT_LT(Vec3::Distance(*sampled[i], *expected), NavMeshSettings{}.cellHeight + 1e-3f) << i;
  }
}

TEST_F(NavMeshSceneTest, LayersLeftOutOfTheMaskAreNotBaked) {
  BuildArena(world);
  NavMesh& mesh = world.Get<NavMesh>();
  ASSERT_TRUE(mesh.BakeFromScene(LayerMask::All().Without(WALL_LAYER)));
  EXPECT_EQ(mesh.CalculatePath(FROM, TO).size(), 2u);  // straight through where the wall stands
  // Nothing matches the mask, so the bake fails and also discards the mesh from before.
  EXPECT_FALSE(mesh.BakeFromScene(LayerMask::None()));
  EXPECT_FALSE(mesh.isBaked());
}

TEST_F(NavMeshSceneTest, LoadingASceneBakesItUnlessTurnedOff) {
  world.SetSceneLoader([](World& w, std::string_view name) {
    if (name == "arena") BuildArena(w);
    return name == "arena" || name == "empty";
  });
  // The service exists before the first load here; the last test covers the opposite order.
  NavMesh& mesh = world.Get<NavMesh>();
  ASSERT_TRUE(world.LoadScene("arena"));
  EXPECT_TRUE(mesh.isBaked());
  EXPECT_GE(mesh.CalculatePath(FROM, TO).size(), 3u);

  ASSERT_TRUE(world.LoadScene("empty"));
  // The arena's mesh must not outlive its scene.
  EXPECT_FALSE(mesh.isBaked());

  world.SetSetting(NavMesh::BAKE_ON_LOAD_SETTING, "0");
  ASSERT_TRUE(world.LoadScene("arena"));
  EXPECT_FALSE(mesh.isBaked());
}

TEST_F(NavMeshSceneTest, AServiceFirstUsedAfterTheLoadBakesTheLoadedScene) {
  world.SetSceneLoader([](World& w, std::string_view) {
    BuildArena(w);
    return true;
  });
  ASSERT_TRUE(world.LoadScene("arena"));
  // The service is first created here, after the load, and must still find the arena's colliders.
  EXPECT_GE(world.Get<NavMesh>().CalculatePath(FROM, TO).size(), 3u);
}

}  // namespace
}  // namespace engine
