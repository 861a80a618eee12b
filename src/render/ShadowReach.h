#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace engine {
class ShapeRenderer;
}

namespace render {

// Where the shadow map's casters can darken other shapes. A caster's shadow falls only where its box,
// moved along the light, passes through another box; every shape is convex, so it never shadows
// itself. Shapes out of reach of every caster need no shadow lookup at all.
class ShadowReach {
 public:
  // Forgets the casters. The light travels along along; lightViewProjection maps the shadow map's
  // square onto x and y in [-1, 1]; every caster and receiver is widened by margin (world units) for
  // how far the map's filtering and its lookup offset reach.
  void Reset(const engine::Mat4& lightViewProjection, const engine::Vec3& along, float margin);
  // The boxes are in world space.
  void AddCaster(const engine::ShapeRenderer& shape, const engine::Bounds& box);
  // Lists the casters by where they lie seen from the light: after the last caster, before the
  // questions.
  void Index();
  // Whether a caster other than the shape may shadow some of its box. filled: the shape fills its
  // box (a box along the world's axes), so that shadows fall only on its faces towards the light.
  bool MayShadow(const engine::ShapeRenderer& shape, const engine::Bounds& box, bool filled) const;
  // The parts of the box that shadows of casters other than the shape may fall on, one per caster.
  void Spans(const engine::ShapeRenderer& shape, const engine::Bounds& box, bool filled,
             std::vector<engine::Bounds>& spans) const;

 private:
  // Cells on a side of the grid over the map's square that lists the casters by where they lie.
  static constexpr int CELLS = 16;
  struct Caster {
    const engine::ShapeRenderer* shape;
    engine::Bounds box;
  };
  struct CellRange {
    int minX, minY, maxX, maxY;
  };
  // The cells the box covers seen from the light; false when it lies off the map.
  bool Cells(const engine::Bounds& box, CellRange& range) const;

  engine::Mat4 lightViewProjection_ = engine::Mat4::Identity();
  engine::Vec3 along_;
  float margin_ = 0;
  std::vector<Caster> casters_;
  // The casters of each cell, listed by cell: those of cell i from cellStart_[i] to cellStart_[i + 1].
  std::vector<int> cellStart_;
  std::vector<int> cellCasters_;
};

}  // namespace render
