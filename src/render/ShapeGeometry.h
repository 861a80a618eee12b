#pragma once

#include <cstdint>
#include <vector>

#include "engine/ShapeRenderer.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec3.h"

namespace render {

struct MeshVertex {
  engine::Vec3 position;
  engine::Vec3 normal;
  // A capsule's upper half (+1) and lower half (-1) move apart along y by its stretch; 0 elsewhere.
  float capSide = 0;
};

// Triangles wound so that Cross(b - a, c - a) points along the vertex normals (outwards).
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
};

// How a shape's size maps onto its unit mesh: the mesh is scaled by scale, then the halves of a
// capsule move apart by stretch (in scaled units) so its ends stay round.
struct ShapeFit {
  engine::Vec3 scale;
  float stretch = 0;
};

// How finely round shapes are cut: around them, and from pole to pole (even, so that capsules split
// at the equator).
struct RoundDetail {
  int segments;
  int rings;
};

// The unit meshes the scene is drawn from, one per shape and detail, all centred on the origin:
// Box a unit cube; Sphere, Capsule (before stretching) and Cylinder one unit across and one high;
// Ramp a unit wedge whose slope rises from the bottom edge at -z to the top edge at +z, with a
// vertical back face at +z; Quad a unit square in the xz plane facing +y.
class ShapeGeometry {
 public:
  static constexpr int SHAPE_COUNT = 6;
  // Spheres, capsules and cylinders as the scene shows them.
  static constexpr RoundDetail SCENE_DETAIL{12, 8};
  // As they cast into the shadow map, and as they are drawn when a few pixels across: the corners stay
  // on the true surface and the faces fall inside it by at most 4% of the width, under a texel of the
  // map for the parts of characters and props, under a pixel for a shape under 24 pixels across.
  static constexpr RoundDetail COARSE_DETAIL{8, 6};

  static MeshData Build(engine::ShapeRenderer::Shape shape, RoundDetail detail = SCENE_DETAIL);
  static ShapeFit Fit(engine::ShapeRenderer::Shape shape, const engine::Vec3& size);
  // The box holding the unit mesh after stretching.
  static engine::Bounds UnitBounds(engine::ShapeRenderer::Shape shape, float stretch);
};

}  // namespace render
