#include "render/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

using engine::Vec3;
using render::MeshData;
using render::ShapeGeometry;
using Shape = engine::ShapeRenderer::Shape;

// Vertex positions as a capsule stretched by one unit shows them.
Vec3 Stretched(const render::MeshVertex& v) {
  return v.position + Vec3(0, v.capSide, 0);
}

using Point = std::tuple<long, long, long>;
Point Key(const Vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

struct SolidCase {
  Shape shape;
  render::RoundDetail detail;
  float volume;  // of the stretched mesh
  float tolerance;
};

TEST(ShapeGeometryTest, SolidsAreClosedOutwardAndOfTheirSize) {
  const float pi = engine::Mathf::PI;
  // Round shapes have their corners on the true surface and their faces inside it: up to a tenth
  // smaller with 12 segments and 8 rings, a fifth with the shadow map's 8 and 6.
  const render::RoundDetail scene = ShapeGeometry::SCENE_DETAIL;
  const render::RoundDetail caster = ShapeGeometry::COARSE_DETAIL;
  const std::vector<SolidCase> cases = {
      {Shape::Box, scene, 1, 1e-5f},
      {Shape::Sphere, scene, pi / 6, 0.1f},
      {Shape::Sphere, caster, pi / 6, 0.2f},
      // A unit sphere split and pulled one unit apart at each end: a two-unit cylinder between.
      {Shape::Capsule, scene, pi / 6 + pi / 4 * 2, 0.1f},
      {Shape::Capsule, caster, pi / 6 + pi / 4 * 2, 0.2f},
      {Shape::Cylinder, scene, pi / 4, 0.1f},
      {Shape::Cylinder, caster, pi / 4, 0.2f},
      {Shape::Ramp, scene, 0.5f, 1e-5f},
  };
  for (const SolidCase& c : cases) {
    const MeshData mesh = ShapeGeometry::Build(c.shape, c.detail);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    const engine::Bounds bounds = ShapeGeometry::UnitBounds(c.shape, 1);
    for (const render::MeshVertex& v : mesh.vertices) {
      EXPECT_NEAR(v.normal.Magnitude(), 1, 1e-5f);
      const engine::Bounds grown(bounds.center, bounds.Size() + Vec3::One() * 1e-5f);
      EXPECT_TRUE(grown.Contains(Stretched(v))) << static_cast<int>(c.shape);
    }
    // Every edge is met once in each direction, and the signed volume is positive when the
    // triangles face outwards.
    std::map<std::pair<Point, Point>, int> edges;
    float volume = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const Vec3 a = Stretched(mesh.vertices[mesh.indices[i]]);
      const Vec3 b = Stretched(mesh.vertices[mesh.indices[i + 1]]);
      const Vec3 d = Stretched(mesh.vertices[mesh.indices[i + 2]]);
      ++edges[{Key(a), Key(b)}];
      ++edges[{Key(b), Key(d)}];
      ++edges[{Key(d), Key(a)}];
      volume += Vec3::Dot(a, Vec3::Cross(b, d)) / 6;
    }
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << static_cast<int>(c.shape);
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << static_cast<int>(c.shape);
    }
    EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance) << static_cast<int>(c.shape);
  }
}

TEST(ShapeGeometryTest, QuadIsOneUnitSquareFacingUp) {
  const MeshData mesh = ShapeGeometry::Build(Shape::Quad);
  ASSERT_EQ(mesh.indices.size(), 6u);
  float area = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vec3& a = mesh.vertices[mesh.indices[i]].position;
    const Vec3 facing = Vec3::Cross(mesh.vertices[mesh.indices[i + 1]].position - a,
                                    mesh.vertices[mesh.indices[i + 2]].position - a);
    EXPECT_GT(facing.y, 0);
    area += facing.Magnitude() / 2;
  }
  EXPECT_NEAR(area, 1, 1e-5f);
}

TEST(ShapeGeometryTest, CapsuleKeepsRoundEndsAtAnyHeight) {
  // Half a unit across and two tall: a half-unit sphere stretched by 1.5 of its diameters overall.
  const render::ShapeFit tall = ShapeGeometry::Fit(Shape::Capsule, Vec3(0.5f, 2, 0.5f));
  EXPECT_EQ(tall.scale, Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(tall.stretch, 1.5f);
  EXPECT_FLOAT_EQ(ShapeGeometry::UnitBounds(Shape::Capsule, tall.stretch).Size().y * tall.scale.y, 2);
  // Shorter than it is wide: a sphere.
  EXPECT_FLOAT_EQ(ShapeGeometry::Fit(Shape::Capsule, Vec3(1, 0.5f, 1)).stretch, 0);
  EXPECT_EQ(ShapeGeometry::Fit(Shape::Box, Vec3(1, 2, 3)).scale, Vec3(1, 2, 3));
}

}  // namespace
