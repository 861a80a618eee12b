/*
 * Decides which boxes the shadows of a set of casters can reach, by sweeping each caster's box
 * along the light against the receiver's box. Reset sets the light and empties the casters,
 * AddCaster collects them, and Index sorts them into a grid over the shadow map. MayShadow uses
 * that grid to test only nearby casters and stops at the first hit, while Spans goes through every
 * caster and does not need the grid.
 */
#include "render/ShadowReach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ShapeRenderer.h"

namespace render {

using engine::Bounds;
using engine::Vec3;

namespace {

// Extents are half sizes, so the box grows by margin on each side.
Bounds Widened(const Bounds& box, float margin) {
  Bounds wide = box;
  wide.extents += Vec3(margin, margin, margin);
  return wide;
}

// The part of the receiver's box that the caster's box passes through when moved along the light;
// false when it never meets it. A receiver that fills its box is only reached where the light
// enters it: until the caster's far side has entered too.
bool Span(const Bounds& caster, const Bounds& receiver, bool filled, const Vec3& along, Bounds& span) {
  const Vec3 cMin = caster.Min(), cMax = caster.Max(), rMin = receiver.Min(), rMax = receiver.Max();
  const float casterMin[3] = {cMin.x, cMin.y, cMin.z};
  const float casterMax[3] = {cMax.x, cMax.y, cMax.z};
  const float receiverMin[3] = {rMin.x, rMin.y, rMin.z};
  const float receiverMax[3] = {rMax.x, rMax.y, rMax.z};
  const float direction[3] = {along.x, along.y, along.z};
  // How far along the light the two overlap on every axis at once.
  float from = 0;
  float to = std::numeric_limits<float>::infinity();
  float entered = 0;  // when the whole caster is past the receiver's near face on every axis
  for (int axis = 0; axis < 3; ++axis) {
    const float d = direction[axis];
    // The light hardly moves the caster on this axis, so the two must overlap here already;
    // dividing by d would blow up.
    if (std::abs(d) < 1e-6f) {
      if (casterMax[axis] < receiverMin[axis] || casterMin[axis] > receiverMax[axis]) return false;
      continue;
    }
    // With d = 1, a caster from 0 to 1 and a receiver from 3 to 5, the caster enters at 2, leaves
    // at 5 and is wholly past the near face at 3.
    float enter = (receiverMin[axis] - casterMax[axis]) / d;
    float leave = (receiverMax[axis] - casterMin[axis]) / d;
    float enterFar = (receiverMin[axis] - casterMin[axis]) / d;
    // Moving the other way, the receiver's near face is its maximum, and the two quotients come
    // out in reverse order.
    if (d < 0) {
      std::swap(enter, leave);
      enterFar = (receiverMax[axis] - casterMax[axis]) / d;
    }
    from = std::max(from, enter);
    to = std::min(to, leave);
    entered = std::max(entered, enterFar);
    if (from > to) return false;
  }
  // In the example above to drops from 5 to 3, so the span is 3 to 4 and not 3 to 5. The outer max
  // keeps to from falling before from.
  if (filled) to = std::max(from, std::min(to, entered));
  Vec3 lowest = Vec3::Min(cMin + along * from, cMin + along * to);
  Vec3 highest = Vec3::Max(cMax + along * from, cMax + along * to);
  span.SetMinMax(Vec3::Max(lowest, rMin), Vec3::Min(highest, rMax));
  return true;
}

}  // namespace

void ShadowReach::Reset(const engine::Mat4& lightViewProjection, const Vec3& along, float margin) {
  lightViewProjection_ = lightViewProjection;
  // Unit length makes the distances in Span world units.
  along_ = along.Normalized();
  margin_ = margin;
  // The grid still lists the old casters by index, so Index has to run again before MayShadow.
  casters_.clear();
}

void ShadowReach::AddCaster(const engine::ShapeRenderer& shape, const Bounds& box) {
  // The shape's address is kept only to be compared with the receiver's, so that a shape is not
  // tested against itself.
  casters_.push_back({&shape, Widened(box, margin_)});
}

bool ShadowReach::Cells(const Bounds& box, CellRange& range) const {
  // The box's square seen from the light, in the map's [-1, 1].
  const Bounds seen = lightViewProjection_.MultiplyBounds3x4(box);
  const Vec3& center = seen.center;
  const float x = seen.extents.x;
  const float y = seen.extents.y;
  if (center.x + x < -1 || center.x - x > 1 || center.y + y < -1 || center.y - y > 1) return false;
  const auto cell = [](float at) {
    // Maps -1 to cell 0 and 0 to cell 8; 1 would give 16 and is clamped to 15, as are boxes
    // reaching over the edge.
    return std::clamp(static_cast<int>(std::floor((at + 1) * 0.5f * CELLS)), 0, CELLS - 1);
  };
  range = {cell(center.x - x), cell(center.y - y), cell(center.x + x), cell(center.y + y)};
  return true;
}

void ShadowReach::Index() {
  // One entry more than there are cells, so that the last cell also has an end.
  cellStart_.assign(CELLS * CELLS + 1, 0);
  std::vector<CellRange> ranges(casters_.size());
  std::vector<bool> onMap(casters_.size());
  for (size_t i = 0; i < casters_.size(); ++i) {
    onMap[i] = Cells(casters_[i].box, ranges[i]);
    if (!onMap[i]) continue;
    for (int y = ranges[i].minY; y <= ranges[i].maxY; ++y) {
      // Counted one place further on, so that the running sum below turns counts into starts:
      // counts 2, 0, 3 become 0, 2, 2, 5.
      for (int x = ranges[i].minX; x <= ranges[i].maxX; ++x) ++cellStart_[y * CELLS + x + 1];
    }
  }
  for (size_t cell = 1; cell < cellStart_.size(); ++cell) cellStart_[cell] += cellStart_[cell - 1];
  cellCasters_.resize(static_cast<size_t>(cellStart_.back()));
  // The next free place in each cell's list; a copy, because cellStart_ must keep the starts.
  std::vector<int> filled(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < casters_.size(); ++i) {
    if (!onMap[i]) continue;
    for (int y = ranges[i].minY; y <= ranges[i].maxY; ++y) {
      for (int x = ranges[i].minX; x <= ranges[i].maxX; ++x) {
        cellCasters_[static_cast<size_t>(filled[static_cast<size_t>(y * CELLS + x)]++)] = static_cast<int>(i);
      }
    }
  }
}

bool ShadowReach::MayShadow(const engine::ShapeRenderer& shape, const Bounds& box, bool filled) const {
  const Bounds receiver = Widened(box, margin_);
  CellRange range;
  // A box off the map gets no shadow from it.
  if (!Cells(receiver, range)) return false;
  Bounds span;
  for (int y = range.minY; y <= range.maxY; ++y) {
    for (int x = range.minX; x <= range.maxX; ++x) {
      const size_t cell = static_cast<size_t>(y * CELLS + x);
      // A caster covering several cells may be tested more than once, which costs time but does
      // not change the answer.
      for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const Caster& caster = casters_[static_cast<size_t>(cellCasters_[static_cast<size_t>(i)])];
        if (caster.shape != &shape && Span(caster.box, receiver, filled, along_, span)) return true;
      }
    }
  }
  return false;
}

// Appends to spans without clearing it, so the caller can gather several boxes' spans in one list.
void ShadowReach::Spans(const engine::ShapeRenderer& shape, const Bounds& box, bool filled,
                        std::vector<Bounds>& spans) const {
  const Bounds receiver = Widened(box, margin_);
  Bounds span;
  for (const Caster& caster : casters_) {
    if (caster.shape != &shape && Span(caster.box, receiver, filled, along_, span)) spans.push_back(span);
  }
}

}  // namespace render
