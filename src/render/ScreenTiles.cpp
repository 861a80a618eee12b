/*
 * Keeps one flag per tile of a picture and turns the set flags into rectangles. Clear sizes the
 * grid and comes first, since Mark clips to the columns and rows it leaves. MarkedPixels and
 * Rectangles only read the flags, and both cut the last column and row to the picture, so their
 * areas agree.
 */
#include "render/ScreenTiles.h"

#include <algorithm>

namespace render {

void ScreenTiles::Clear(int width, int height) {
  width_ = width;
  height_ = height;
  // Rounded up so that a partly covered tile still counts: a width of 100 gives (100 + 31) / 32 =
  // 4 columns, the last one 4 pixels wide.
  columns_ = (width + TILE - 1) / TILE;
  rows_ = (height + TILE - 1) / TILE;
  marked_.assign(static_cast<size_t>(columns_ * rows_), false);
}

void ScreenTiles::Mark(const PixelRect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const int left = std::max(rect.x / TILE, 0);
  // The last pixel inside is x + width - 1, so 32 pixels from x = 0 stay in column 0 and do not
  // touch column 1.
  const int right = std::min((rect.x + rect.width - 1) / TILE, columns_ - 1);
  const int bottom = std::max(rect.y / TILE, 0);
  const int top = std::min((rect.y + rect.height - 1) / TILE, rows_ - 1);
  for (int row = bottom; row <= top; ++row) {
    for (int column = left; column <= right; ++column)
      marked_[static_cast<size_t>(row * columns_ + column)] = true;
  }
}

int ScreenTiles::MarkedPixels() const {
  int pixels = 0;
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      if (!marked_[static_cast<size_t>(row * columns_ + column)]) continue;
      pixels += (std::min((column + 1) * TILE, width_) - column * TILE) *
                (std::min((row + 1) * TILE, height_) - row * TILE);
    }
  }
  return pixels;
}

void ScreenTiles::Rectangles(std::vector<PixelRect>& rects) const {
  rects.clear();
  // The rectangles reaching up to the row below, which a run of the same columns makes taller.
  std::vector<PixelRect> open;
  std::vector<PixelRect> next;
  for (int row = 0; row < rows_; ++row) {
    next.clear();
    for (int column = 0; column < columns_;) {
      if (!marked_[static_cast<size_t>(row * columns_ + column)]) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < columns_ && marked_[static_cast<size_t>(row * columns_ + column)]) ++column;
      const int x = start * TILE;
      const int width = std::min(column * TILE, width_) - x;
      const int y = row * TILE;
      const int height = std::min((row + 1) * TILE, height_) - y;
      // Runs in one row never overlap, so at most one open rectangle has this x and width.
      const auto below = std::find_if(open.begin(), open.end(),
                                      [&](const PixelRect& r) { return r.x == x && r.width == width; });
      if (below != open.end()) {
        PixelRect grown = *below;
        grown.height = y + height - grown.y;
        // What is left in open after the row found no run to carry it on.
        open.erase(below);
        next.push_back(grown);
      } else {
        next.push_back({x, y, width, height});
      }
    }
    // Runs not carried on in this row are finished.
    rects.insert(rects.end(), open.begin(), open.end());
    std::swap(open, next);
  }
  rects.insert(rects.end(), open.begin(), open.end());
}

}  // namespace render
