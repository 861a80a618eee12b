#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
class GameObject;
}

namespace menus {

// The picture of a shop item in its row, drawn from what the item's model is made of: each of its
// shapes shown with it as a rectangle of the shape's colour, seen from the side that shows the model largest
// (the front, or its left flank for something longer than wide, such as a gun or a car), nearer shapes over
// farther ones, the whole fitted into the icon's rectangle and centred.
class ItemIcon {
 public:
  // Shapes drawn at most; a bigger model shows its first ones.
  static constexpr size_t MAX_PIECES = 64;

  // One shape as seen, in units of the model, centred on the picture's middle.
  struct Piece {
    engine::Vec2 center;
    engine::Vec2 size;
    engine::Color color;
  };

  // The picture of a model (active or not); empty for one without shapes, such as a bare look.
  static ItemIcon Of(const engine::GameObject& model);

  // Adds to the icon widget (empty, as a row's template gives it) a child widget per piece
  // ("Piece0", "Piece1", ...), farthest first.
  void Draw(engine::GameObject& icon) const;

  const std::vector<Piece>& pieces() const { return pieces_; }

 private:
  std::vector<Piece> pieces_;
  engine::Vec2 extent_;  // width and height of the whole
};

}  // namespace menus
