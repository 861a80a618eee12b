#include "render/ScreenTiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using render::PixelRect;
using render::ScreenTiles;

bool operator==(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// On a picture 100 by 70 (tiles of 32: four columns, the last 4 wide; three rows, the last 6 high).
TEST(ScreenTilesTest, MarkedTilesComeBackAsFewRectanglesCutToThePicture) {
  constexpr int T = ScreenTiles::TILE;
  ScreenTiles tiles;
  tiles.Clear(100, 70);
  EXPECT_EQ(tiles.MarkedPixels(), 0);
  // The first tile from a small mark, the first two of the second row from one across their edge.
  tiles.Mark({5, 5, 2, 2});
  tiles.Mark({T - 1, T + 3, 2, 1});
  // The top right corner tile, from a mark reaching past the picture.
  tiles.Mark({99, 69, 40, 40});
  // Nothing from an empty mark.
  tiles.Mark({70, 10, 0, 5});
  EXPECT_EQ(tiles.MarkedPixels(), 3 * T * T + 4 * 6);
  std::vector<PixelRect> rects;
  tiles.Rectangles(rects);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_TRUE(rects[0] == (PixelRect{0, 0, T, T}));
  EXPECT_TRUE(rects[1] == (PixelRect{0, T, 2 * T, T}));
  EXPECT_TRUE(rects[2] == (PixelRect{3 * T, 2 * T, 4, 6}));
}

}  // namespace
