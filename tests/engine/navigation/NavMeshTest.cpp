/*
 * Bakes meshes from plain triangles and queries them for paths, nearest points, ray hits and
 * sliding moves. The fixture bakes a floor with a wall, while the island and bake tests build
 * their own worlds and geometry. Expected positions come from the wall's faces, at 6 in x and 0.5
 * in z, moved outwards by the agent radius. Tolerances are given in cell sizes and heights, since
 * the mesh follows the geometry only to that precision.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/navigation/TestGeometry.h"

namespace engine {
namespace {

using testing::FloorWithWall;
using testing::TriangleSoup;

class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const TriangleSoup soup = FloorWithWall();
    ASSERT_TRUE(mesh.Bake(soup.vertices, soup.triangles, settings));
  }

  World world;
  World::Scope scope{world};
  NavMeshSettings settings;
  // This initializer needs the world, so it must stay declared after it. The settings are a member
  // so that tests can work out expected distances from the values used in the bake.
  NavMesh& mesh = world.Get<NavMesh>();
};

// True when the segment crosses the wall's footprint grown by the agent radius.
bool CrossesWall(const Vec3& a, const Vec3& b, float margin) {
  const int samples = 200;
  for (int i = 0; i <= samples; ++i) {
    // The cast matters: with integer division the factor would be 0 for every sample but the last.
    const Vec3 p = Vec3::Lerp(a, b, static_cast<float>(i) / samples);
    if (std::fabs(p.x) < 6.0f + margin && std::fabs(p.z) < 0.5f + margin) return true;
  }
  return false;
}

float Length(const std::vector<Vec3>& corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
  return length;
}

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
  const Vec3 from(1, 0, -5), to(-2, 0, 5);
  const std::vector<Vec3> corners = mesh.CalculatePath(from, to);

  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(Vec3::Distance(corners.front(), from), 0.3f);
  EXPECT_LT(Vec3::Distance(corners.back(), to), 0.3f);
  for (size_t i = 1; i < corners.size(); ++i) {
    // Checking 80 percent of the agent radius leaves some slack for corners that the grid puts
    // slightly nearer to the wall.
    EXPECT_FALSE(CrossesWall(corners[i - 1], corners[i], settings.agentRadius * 0.8f)) << "segment " << i;
  }
  // Round the nearer (positive) end of the wall: 2 x ~sqrt(5.5^2 + 5.5^2) at least.
  EXPECT_GT(Length(corners), 15.0f);
  EXPECT_LT(Length(corners), 20.0f);
}

TEST_F(NavMeshTest, OpenGroundGivesAStraightPath) {
  const std::vector<Vec3> corners = mesh.CalculatePath(Vec3(-8, 0, -8), Vec3(8, 0, -8));
  // Start and end alone: an extra corner on open ground would fail even if it lay on the line.
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_NEAR(Length(corners), 16.0f, 0.05f);
}

TEST_F(NavMeshTest, NoPathToPointsOffTheMesh) {
  const Vec3 points[] = {
      Vec3(40, 0, 0),   // beyond the floor
      Vec3(0, 8, 5),    // high above it
      Vec3(0, 1.5f, 0)  // inside the wall
  };
  // Each point is tried as the goal and as the start, since either end off the mesh must give an
  // empty path.
  for (const Vec3& point : points) {
    EXPECT_TRUE(mesh.CalculatePath(Vec3(0, 0, -5), point).empty())
        << point.x << " " << point.y << " " << point.z;
    EXPECT_TRUE(mesh.CalculatePath(point, Vec3(0, 0, -5)).empty());
  }
}

TEST(NavMeshIslandsTest, NoPathBetweenSeparateFloors) {
  World world;
  World::Scope scope(world);
  TriangleSoup soup;
  // The floors leave a gap of four units, from x = -2 to x = 2.
  soup.AddFloor(-10, -2, -5, 5);
  soup.AddFloor(2, 10, -5, 5);
  NavMesh& mesh = world.Get<NavMesh>();
  ASSERT_TRUE(mesh.Bake(soup.vertices, soup.triangles, NavMeshSettings{}));

  // A path within one floor shows that the mesh works, so the empty result below comes from the
  // gap.
  EXPECT_EQ(mesh.CalculatePath(Vec3(-6, 0, 0), Vec3(-4, 0, 3)).size(), 2u);
  EXPECT_TRUE(mesh.CalculatePath(Vec3(-6, 0, 0), Vec3(6, 0, 0)).empty());
}

TEST_F(NavMeshTest, SamplePositionSnapsToTheFloor) {
  struct Case {
    Vec3 point;
    float maxDistance;
    bool found;
  };
  // The limit decides the vertical cases: 1.2 above is within 2, but 1.6 above is not within 1. A
  // limit of zero finds nothing even at floor height.
  const Case cases[] = {
      {Vec3(3, 1.2f, 4), 2.0f, true},   // above the floor
      {Vec3(3, -0.6f, 4), 1.0f, true},  // below it
      {Vec3(3, 1.6f, 4), 1.0f, false},  // too far above
      {Vec3(40, 0, 4), 5.0f, false},    // beside the floor
      {Vec3(3, 0, 4), 0.0f, false},     // no distance allowed
  };
  for (const Case& c : cases) {
    const std::optional<Vec3> sampled = mesh.SamplePosition(c.point, c.maxDistance);
    ASSERT_EQ(sampled.has_value(), c.found) << c.point.x << " " << c.point.y << " " << c.maxDistance;
    if (!sampled) continue;
    EXPECT_NEAR(sampled->x, c.point.x, 1e-3f);
    EXPECT_NEAR(sampled->z, c.point.z, 1e-3f);
    EXPECT_NEAR(sampled->y, 0.0f, settings.cellHeight);
  }
}

TEST_F(NavMeshTest, SamplePositionNextToTheWallKeepsTheAgentRadiusFromIt) {
  // The probe is just 0.1 in front of the wall's face at z = -0.5. The result has to move back to
  // the agent radius from that face, give or take one cell.
  const std::optional<Vec3> sampled = mesh.SamplePosition(Vec3(0, 0, -0.6f), 2.0f);
  ASSERT_TRUE(sampled.has_value());
  EXPECT_LE(sampled->z, -0.5f - settings.agentRadius + settings.cellSize);
  EXPECT_GE(sampled->z, -0.5f - settings.agentRadius - settings.cellSize);
}

TEST_F(NavMeshTest, RaycastStopsAtTheWall) {
  const std::optional<Vec3> blocked = mesh.Raycast(Vec3(0, 0, -5), Vec3(0, 0, 5));
  ASSERT_TRUE(blocked.has_value());
  EXPECT_NEAR(blocked->x, 0.0f, 1e-3f);
  EXPECT_NEAR(blocked->z, -0.5f - settings.agentRadius, settings.cellSize);
  EXPECT_NEAR(blocked->y, 0.0f, settings.cellHeight);

  // An empty result means that the line is clear. At x = -8 it passes beyond the wall's end at -6.
  EXPECT_FALSE(mesh.Raycast(Vec3(-8, 0, -5), Vec3(-8, 0, 5)).has_value());
  // A start off the mesh counts as blocked at once, so the start itself is returned.
  EXPECT_EQ(mesh.Raycast(Vec3(40, 0, 0), Vec3(0, 0, -5)), Vec3(40, 0, 0));
}

TEST_F(NavMeshTest, MoveAlongSurfaceSlidesAlongTheWall) {
  // The wall stops the move in z, but the full two units in x are kept, from 2 to 4.
  const std::optional<Vec3> reached = mesh.MoveAlongSurface(Vec3(2, 0, -2), Vec3(4, 0, 2));
  ASSERT_TRUE(reached.has_value());
  EXPECT_NEAR(reached->x, 4.0f, 1e-3f);
  EXPECT_NEAR(reached->z, -0.5f - settings.agentRadius, settings.cellSize);
  // Unlike Raycast, a start off the mesh gives no value here.
  EXPECT_FALSE(mesh.MoveAlongSurface(Vec3(40, 0, 0), Vec3(0, 0, 0)).has_value());
}

TEST(NavMeshBakeTest, BrokenInputIsRefusedAndLeavesNoMesh) {
  World world;
  World::Scope scope(world);
  NavMesh& mesh = world.Get<NavMesh>();
  TriangleSoup floor;
  floor.AddFloor(-5, 5, -5, 5);
  ASSERT_TRUE(mesh.Bake(floor.vertices, floor.triangles, NavMeshSettings{}));
  // Taken after a good bake, to compare with the version once the failed ones have run.
  const uint64_t version = mesh.version();

  struct Case {
    const char* what;
    TriangleSoup soup;
    NavMeshSettings settings;
  };
  NavMeshSettings zeroCells;
  zeroCells.cellSize = 0;
  TriangleSoup ceiling;  // faces down only
  // The order of the two axes sets which way the quad faces. With x before z it faces down, while
  // the ramp in the next test passes its sloping axis before x and faces up.
  ceiling.AddQuad(Vec3::Zero(), Vec3(5, 0, 0), Vec3(0, 0, 5));
  // Each case has one defect. Index 4 is the first one past the floor's four vertices.
  const Case cases[] = {
      {"index count not a multiple of three", {floor.vertices, {0, 1}}, {}},
      {"index out of range", {floor.vertices, {0, 1, 4}}, {}},
      {"negative index", {floor.vertices, {0, -1, 2}}, {}},
      {"vertex not finite", {{Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(Mathf::INF, 0, 0)}, {0, 1, 2}}, {}},
      {"no cells", floor, zeroCells},
      {"nothing walkable", ceiling, {}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(mesh.Bake(c.soup.vertices, c.soup.triangles, c.settings)) << c.what;
    // A failed bake must not leave the previous mesh in use; the first case runs while the good
    // floor is still baked.
    EXPECT_FALSE(mesh.isBaked()) << c.what;
    EXPECT_TRUE(mesh.CalculatePath(Vec3(0, 0, 0), Vec3(2, 0, 2)).empty()) << c.what;
  }
  // The version rises even though these bakes failed, so code that compares versions can tell that
  // the old mesh is gone.
  EXPECT_GT(mesh.version(), version);
}

TEST(NavMeshBakeTest, SteepSlopesAreNotWalkable) {
  World world;
  World::Scope scope(world);
  NavMesh& mesh = world.Get<NavMesh>();
  struct Case {
    float degrees;
    bool walkable;
  };
  for (const Case c : {Case{20, true}, Case{60, false}}) {
    TriangleSoup ramp;
    const float radians = c.degrees * Mathf::DEG2RAD;
    // The sloping axis has length 5: at 20 degrees it rises about 1.7 over 4.7, at 60 degrees
    // about 4.3 over 2.5. The surface passes through the origin, where it is sampled.
    ramp.AddQuad(Vec3::Zero(), Vec3(0, std::sin(radians), std::cos(radians)) * 5.0f, Vec3(5, 0, 0));
    // The result is not checked, because a bake with nothing walkable returns false, as the steep
    // case should. Sampling decides both cases.
    mesh.Bake(ramp.vertices, ramp.triangles, NavMeshSettings{});
    EXPECT_EQ(mesh.SamplePosition(Vec3(0, 0, 0), 1.0f).has_value(), c.walkable) << c.degrees;
  }
}

}  // namespace
}  // namespace engine
