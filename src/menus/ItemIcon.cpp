#include "menus/ItemIcon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace menus {

namespace {

using engine::Vec2;
using engine::Vec3;

// A shape's box in the model's own space.
struct Box {
  Vec3 min;
  Vec3 max;
  engine::Color color;
};

Box Bounds(const engine::ShapeRenderer& shape, const engine::Transform& root) {
  const engine::Transform& own = shape.transform();
  const Vec3 half = shape.size * 0.5f;
  Box box{Vec3::One() * 1e30f, Vec3::One() * -1e30f, shape.color};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 offset((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                      (corner & 4) ? half.z : -half.z);
    const Vec3 point = root.InverseTransformPoint(own.TransformPoint(shape.center + offset));
    box.min = Vec3::Min(box.min, point);
    box.max = Vec3::Max(box.max, point);
  }
  return box;
}

// Shown with the model: every object from the shape up to the model's root is active, whether the
// root itself is (a hidden look item, a template built asleep) or not. A muzzle flash is not.
bool ShownWith(const engine::ShapeRenderer& shape, const engine::GameObject& model) {
  for (const engine::Transform* part = &shape.transform(); part && &part->gameObject() != &model;
       part = part->parent()) {
    if (!part->gameObject().activeSelf()) return false;
  }
  return true;
}

}  // namespace

ItemIcon ItemIcon::Of(const engine::GameObject& model) {
  ItemIcon icon;
  std::vector<Box> boxes;
  for (const engine::ShapeRenderer* shape : model.GetComponentsInChildren<engine::ShapeRenderer>(true)) {
    if (boxes.size() == MAX_PIECES) break;
    if (!ShownWith(*shape, model)) continue;
    boxes.push_back(Bounds(*shape, model.transform()));
  }
  if (boxes.empty()) return icon;
  Vec3 low = boxes.front().min;
  Vec3 high = boxes.front().max;
  for (const Box& box : boxes) {
    low = Vec3::Min(low, box.min);
    high = Vec3::Max(high, box.max);
  }
  // Seen from the front (looking back along +z, its right on our left) or from its left flank
  // (its front on our right).
  const bool flank = high.z - low.z > high.x - low.x;
  const auto across = [flank](const Vec3& v) { return flank ? v.z : -v.x; };
  const auto depth = [flank](const Box& box) {
    return flank ? -(box.min.x + box.max.x) : box.min.z + box.max.z;
  };
  std::stable_sort(boxes.begin(), boxes.end(),
                   [&](const Box& a, const Box& b) { return depth(a) < depth(b); });
  const float left = std::min(across(low), across(high));
  icon.extent_ = Vec2(std::abs(across(high) - across(low)), high.y - low.y);
  const Vec2 middle(left + icon.extent_.x * 0.5f, low.y + icon.extent_.y * 0.5f);
  for (const Box& box : boxes) {
    const float a = across(box.min);
    const float b = across(box.max);
    icon.pieces_.push_back({Vec2((a + b) * 0.5f, (box.min.y + box.max.y) * 0.5f) - middle,
                            Vec2(std::abs(b - a), box.max.y - box.min.y), box.color});
  }
  return icon;
}

void ItemIcon::Draw(engine::GameObject& icon) const {
  const auto* frame = icon.GetComponent<engine::Widget>();
  if (!frame || pieces_.empty()) return;
  const Vec2 room = frame->sizeDelta;
  const float scale = std::min(room.x / std::max(extent_.x, 1e-3f), room.y / std::max(extent_.y, 1e-3f));
  engine::World& world = icon.world();
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    engine::GameObject& drawn = world.CreateObject("Piece" + std::to_string(i), &icon.transform());
    auto& widget = drawn.AddComponent<engine::Widget>();
    // The thinnest shape (a quad seen edge on) still shows as a line.
    const Vec2 size(std::max(piece.size.x * scale, 1.0f), std::max(piece.size.y * scale, 1.0f));
    widget.Place({0.5f, 0.5f}, {0.5f, 0.5f}, piece.center * scale, size);
    widget.raycastTarget = false;
    drawn.AddComponent<engine::Panel>().color = piece.color;
  }
}

}  // namespace menus
