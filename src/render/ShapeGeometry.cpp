/*
 * Builds the unit meshes for each shape and works out how a shape's size is applied to them. The
 * builders add vertices through AddVertex and triangles through AddTriangle, which settles the
 * winding from the normals, so they need not order their corners by hand. Fit and UnitBounds
 * belong together: the box from UnitBounds, given Fit's stretch and multiplied by Fit's scale, is
 * the box of the sized shape.
 */
#include "render/ShapeGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace render {

using engine::Bounds;
using engine::Vec3;
using Shape = engine::ShapeRenderer::Shape;

namespace {

// Returns the new vertex's index. Indices are 16 bits wide, so a mesh can hold at most 65536
// vertices.
uint16_t AddVertex(MeshData& mesh, const Vec3& position, const Vec3& normal, float capSide = 0) {
  mesh.vertices.push_back({position, normal, capSide});
  return static_cast<uint16_t>(mesh.vertices.size() - 1);
}

// Where the vertex is on a stretched capsule: the band between a capsule's halves has no area
// before stretching.
Vec3 Stretched(const MeshVertex& vertex) {
  // A stretch of 1 will do, as only the direction of the face matters; within one half all
  // vertices move alike and the direction stays the same.
  return vertex.position + Vec3(0, vertex.capSide, 0);
}

// Emits the triangle wound to face along its vertices' normals.
void AddTriangle(MeshData& mesh, uint16_t a, uint16_t b, uint16_t c) {
  const MeshVertex& va = mesh.vertices[a];
  const MeshVertex& vb = mesh.vertices[b];
  const MeshVertex& vc = mesh.vertices[c];
  const Vec3 facing = Vec3::Cross(Stretched(vb) - Stretched(va), Stretched(vc) - Stretched(va));
  // The sum of the three normals stands for the outward side, which also works on round shapes,
  // where each corner has its own normal.
  if (Vec3::Dot(facing, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat face from four corners in order around it.
void AddFace(MeshData& mesh, const std::array<Vec3, 4>& corners, const Vec3& normal) {
  std::array<uint16_t, 4> ids;
  // Each face gets its own four vertices, since corners shared between faces would need more than
  // one normal.
  for (size_t i = 0; i < 4; ++i) ids[i] = AddVertex(mesh, corners[i], normal);
  AddTriangle(mesh, ids[0], ids[1], ids[2]);
  AddTriangle(mesh, ids[0], ids[2], ids[3]);
}

// Three axes with two sides each give 6 faces, so 24 vertices and 36 indices.
MeshData BuildBox() {
  MeshData mesh;
  const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 normal = axes[axis] * side;
      // Half-edges across the face.
      const Vec3 u = axes[(axis + 1) % 3] * 0.5f;
      const Vec3 v = axes[(axis + 2) % 3] * 0.5f;
      const Vec3 middle = normal * 0.5f;
      // The corners run around the face the same way for both sides, so one side would be wound
      // inwards if AddTriangle did not turn it.
      AddFace(mesh, {middle - u - v, middle + u - v, middle + u + v, middle - u + v}, normal);
    }
  }
  return mesh;
}

// Rings from the top pole to the bottom one; a capsule's equator ring is doubled, once per half.
MeshData BuildRound(bool capsule, RoundDetail detail) {
  MeshData mesh;
  const int segments = detail.segments;
  std::vector<std::pair<float, float>> rings;  // latitude angle from the top, cap side
  for (int ring = 0; ring <= detail.rings; ++ring) {
    const float angle = engine::Mathf::PI * ring / detail.rings;
    const int half = detail.rings / 2;
    if (!capsule) {
      rings.push_back({angle, 0.0f});
    } else {
      // With 8 rings, rings 0 to 4 go to the upper half and 4 to 8 to the lower, 10 in all. Ring 4
      // appears twice at the same place, and the band between the two copies becomes the capsule's
      // straight side once stretched.
      if (ring <= half) rings.push_back({angle, 1.0f});
      if (ring >= half) rings.push_back({angle, -1.0f});
    }
  }
  for (const auto& [angle, capSide] : rings) {
    // The last vertex of a ring lies on the first, so 12 segments take 13 vertices; stride below
    // counts it too.
    for (int segment = 0; segment <= segments; ++segment) {
      const float around = 2 * engine::Mathf::PI * segment / segments;
      const Vec3 normal(std::sin(angle) * std::cos(around), std::cos(angle),
                        std::sin(angle) * std::sin(around));
      AddVertex(mesh, normal * 0.5f, normal, capSide);
    }
  }
  const int stride = segments + 1;
  const int last = static_cast<int>(rings.size()) - 1;
  for (int ring = 0; ring < last; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      const auto a = static_cast<uint16_t>(ring * stride + segment);
      const auto b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(a + stride);
      const auto d = static_cast<uint16_t>(c + 1);
      // At the poles the quad closes to a triangle.
      if (ring != 0) AddTriangle(mesh, a, b, d);
      // In the last band c and d both lie on the bottom pole, so this triangle would have no area;
      // in the first band a and b share the top pole and the other one is left out.
      if (ring != last - 1) AddTriangle(mesh, a, d, c);
    }
  }
  return mesh;
}

// Two caps, each a fan around a middle vertex, then a side of its own vertices: the caps' normals
// point along y and the side's outwards, which keeps the rim a sharp edge.
MeshData BuildCylinder(int segments) {
  MeshData mesh;
  for (float y : {-0.5f, 0.5f}) {
    const Vec3 normal(0, y * 2, 0);
    const uint16_t middle = AddVertex(mesh, Vec3(0, y, 0), normal);
    for (int segment = 0; segment <= segments; ++segment) {
      const float around = 2 * engine::Mathf::PI * segment / segments;
      AddVertex(mesh, Vec3(0.5f * std::cos(around), y, 0.5f * std::sin(around)), normal);
    }
    for (int segment = 0; segment < segments; ++segment) {
      const auto rim = static_cast<uint16_t>(middle + 1 + segment);
      AddTriangle(mesh, middle, rim, static_cast<uint16_t>(rim + 1));
    }
  }
  // The index of the side's first vertex. From here on bottom and top vertices alternate, so a is
  // a bottom one, a + 1 the top above it, and a + 2 and a + 3 the next pair.
  const auto side = static_cast<uint16_t>(mesh.vertices.size());
  for (int segment = 0; segment <= segments; ++segment) {
    const float around = 2 * engine::Mathf::PI * segment / segments;
    const Vec3 normal(std::cos(around), 0, std::sin(around));
    AddVertex(mesh, Vec3(normal.x * 0.5f, -0.5f, normal.z * 0.5f), normal);
    AddVertex(mesh, Vec3(normal.x * 0.5f, 0.5f, normal.z * 0.5f), normal);
  }
  for (int segment = 0; segment < segments; ++segment) {
    const auto a = static_cast<uint16_t>(side + segment * 2);
    AddTriangle(mesh, a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 3));
    AddTriangle(mesh, a, static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 2));
  }
  return mesh;
}

MeshData BuildRamp() {
  MeshData mesh;
  const float h = 0.5f;
  AddFace(mesh, {Vec3(-h, -h, -h), Vec3(h, -h, -h), Vec3(h, -h, h), Vec3(-h, -h, h)}, Vec3::Down());
  AddFace(mesh, {Vec3(-h, -h, h), Vec3(h, -h, h), Vec3(h, h, h), Vec3(-h, h, h)}, Vec3::Forward());
  // The slope runs along x and along (0, 1, 1), and (0, 1, -1) is at right angles to both,
  // pointing up and towards -z.
  AddFace(mesh, {Vec3(-h, -h, -h), Vec3(h, -h, -h), Vec3(h, h, h), Vec3(-h, h, h)},
          Vec3(0, 1, -1).Normalized());
  for (float x : {-h, h}) {
    const Vec3 normal(x * 2, 0, 0);
    // The three AddVertex calls may run in any order; each returns its own vertex's index and
    // AddTriangle sets the winding, so the triangle is the same.
    AddTriangle(mesh, AddVertex(mesh, Vec3(x, -h, -h), normal), AddVertex(mesh, Vec3(x, -h, h), normal),
                AddVertex(mesh, Vec3(x, h, h), normal));
  }
  return mesh;
}

MeshData BuildQuad() {
  MeshData mesh;
  const float h = 0.5f;
  AddFace(mesh, {Vec3(-h, 0, -h), Vec3(h, 0, -h), Vec3(h, 0, h), Vec3(-h, 0, h)}, Vec3::Up());
  return mesh;
}

}  // namespace

// Only spheres, capsules and cylinders depend on detail, and cylinders only on its segments.
MeshData ShapeGeometry::Build(Shape shape, RoundDetail detail) {
  switch (shape) {
    case Shape::Box:
      return BuildBox();
    case Shape::Sphere:
      return BuildRound(false, detail);
    case Shape::Capsule:
      return BuildRound(true, detail);
    case Shape::Cylinder:
      return BuildCylinder(detail.segments);
    case Shape::Ramp:
      return BuildRamp();
    case Shape::Quad:
      return BuildQuad();
  }
  // Reached only by a value that is none of the shapes, which gets an empty mesh.
  return {};
}

ShapeFit ShapeGeometry::Fit(Shape shape, const Vec3& size) {
  switch (shape) {
    case Shape::Capsule: {
      const float diameter = size.x;
      // The halves move apart by stretch each, so the height is diameter * (1 + 2 * stretch). A
      // size of 2 across and 6 high gives (6 - 2) / 4 = 1, and 2 * 3 = 6 again. A capsule lower
      // than it is wide becomes a ball of its diameter, and a diameter of zero skips the division.
      const float stretch = diameter > 0 ? std::max(size.y - diameter, 0.0f) / (2 * diameter) : 0.0f;
      return {Vec3(diameter, diameter, diameter), stretch};
    }
    case Shape::Quad:
      // The mesh is flat at y = 0, so size.y has no effect and 1 keeps the scale from collapsing
      // on that axis.
      return {Vec3(size.x, 1, size.z), 0};
    default:
      return {size, 0};
  }
}

Bounds ShapeGeometry::UnitBounds(Shape shape, float stretch) {
  switch (shape) {
    case Shape::Capsule:
      // The second argument is the full size; each half adds stretch at its own end.
      return Bounds(Vec3::Zero(), Vec3(1, 1 + 2 * stretch, 1));
    case Shape::Quad:
      return Bounds(Vec3::Zero(), Vec3(1, 0, 1));
    default:
      return Bounds(Vec3::Zero(), Vec3::One());
  }
}

}  // namespace render
