#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace render {

// The pixels of a drawn frame, read back from the window's back buffer before it is shown.
class Screenshot {
 public:
  // What has been drawn since the last swap, in the current OpenGL context.
  static Screenshot Capture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel at (x, y) from the bottom-left corner, as screen points count; clear outside.
  engine::Color PixelAt(int x, int y) const;
  // An RGB PNG file; false with the reason in error.
  bool WritePng(const std::string& path, std::string& error) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgba_;  // bottom row first
};

}  // namespace render
