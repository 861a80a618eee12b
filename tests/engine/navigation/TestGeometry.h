#pragma once

#include <vector>

#include "engine/math/Vec3.h"

namespace engine::testing {

// Triangle soup for baking, faced outwards (Vec3::Cross(b - a, c - a) points out).
struct TriangleSoup {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  // A quad around center spanned by the half axes u and v, facing Cross(u, v).
  void AddQuad(const Vec3& center, const Vec3& u, const Vec3& v) {
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {center - u - v, center + u - v, center + u + v, center - u + v});
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  // A level floor at height y over [minX, maxX] x [minZ, maxZ], facing up.
  void AddFloor(float minX, float maxX, float minZ, float maxZ, float y = 0.0f) {
    const Vec3 center((minX + maxX) * 0.5f, y, (minZ + maxZ) * 0.5f);
    AddQuad(center, Vec3(0, 0, (maxZ - minZ) * 0.5f), Vec3((maxX - minX) * 0.5f, 0, 0));
  }
  // A closed box, every face outwards.
  void AddBox(const Vec3& center, const Vec3& size) {
    const Vec3 x(size.x * 0.5f, 0, 0), y(0, size.y * 0.5f, 0), z(0, 0, size.z * 0.5f);
    AddQuad(center + x, y, z);
    AddQuad(center - x, z, y);
    AddQuad(center + y, z, x);
    AddQuad(center - y, x, z);
    AddQuad(center + z, x, y);
    AddQuad(center - z, y, x);
  }
};

// A 20 x 20 floor around the origin with a wall 12 long, 1 thick and 3 high across its middle (along x,
// from x = -6 to 6, z = -0.5 to 0.5).
inline TriangleSoup FloorWithWall() {
  TriangleSoup soup;
  soup.AddFloor(-10, 10, -10, 10);
  soup.AddBox(Vec3(0, 1.5f, 0), Vec3(12, 3, 1));
  return soup;
}

}  // namespace engine::testing
