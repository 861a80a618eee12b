/*
 * Reads the default framebuffer's back buffer into RGBA bytes, which PixelAt looks up and WritePng
 * saves without alpha. A capture with no width or height stays empty: PixelAt then gives clear for
 * every point and WritePng fails.
 */
#include "render/Screenshot.h"

#include <stb_image_write.h>

#include "render/OpenGl.h"

namespace render {

Screenshot Screenshot::Capture(int width, int height) {
  Screenshot shot;
  if (width <= 0 || height <= 0) return shot;
  shot.width_ = width;
  shot.height_ = height;
  shot.rgba_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows must follow each other without padding, as PixelAt and WritePng compute offsets from the
  // width alone.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba_.data());
  return shot;
}

engine::Color Screenshot::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color::Clear();
  const uint8_t* p =
      &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

bool Screenshot::WritePng(const std::string& path, std::string& error) const {
  if (rgba_.empty()) {
    error = "screenshot: nothing was captured";
    return false;
  }
  // PNG rows go from the top down.
  const size_t w = static_cast<size_t>(width_);
  std::vector<uint8_t> rgb(w * static_cast<size_t>(height_) * 3);
  for (int y = 0; y < height_; ++y) {
    // Row 0 of the file takes row height_ - 1 of the capture, the topmost one.
    const uint8_t* from = &rgba_[static_cast<size_t>(height_ - 1 - y) * w * 4];
    uint8_t* to = &rgb[static_cast<size_t>(y) * w * 3];
    for (size_t x = 0; x < w; ++x) {
      to[x * 3] = from[x * 4];
      to[x * 3 + 1] = from[x * 4 + 1];
      to[x * 3 + 2] = from[x * 4 + 2];
    }
  }
  // The last argument is the bytes from one row to the next, three per pixel; a result of zero
  // means failure.
  if (!stbi_write_png(path.c_str(), width_, height_, 3, rgb.data(), width_ * 3)) {
    error = "screenshot: cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace render
