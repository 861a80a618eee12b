#pragma once

#include <vector>

namespace render {

// A rectangle of pixels, from the bottom-left corner as OpenGL counts them.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The parts of a picture that something marks, kept as squares of TILE pixels, and given back as few
// rectangles covering them.
class ScreenTiles {
 public:
  static constexpr int TILE = 32;

  // Nothing marked, over a picture of this size.
  void Clear(int width, int height);
  // Every tile the rectangle touches.
  void Mark(const PixelRect& rect);
  // The pixels of the marked tiles.
  int MarkedPixels() const;
  // Rectangles over the marked tiles, cut to the picture: runs along each row of tiles, a run joined
  // with the one above when they span the same columns.
  void Rectangles(std::vector<PixelRect>& rects) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<bool> marked_;
};

}  // namespace render
