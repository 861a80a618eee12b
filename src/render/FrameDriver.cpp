/*
 * Drives a world and its renderers frame by frame. RunFrame steps the world, shows the picture
 * drawn by the call before and then draws the new state, so the window is one frame behind the
 * world and the first call shows nothing. drawn_ links Draw to Present.
 */
#include "render/FrameDriver.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "render/OpenGl.h"

namespace render {

std::unique_ptr<FrameDriver> FrameDriver::Create(Window& window, engine::World& world, std::string& error) {
  std::unique_ptr<FrameDriver> driver(new FrameDriver(window, world));
  driver->scene_ = SceneRenderer::Create(error);
  if (!driver->scene_) return nullptr;
  driver->widgets_ = WidgetRenderer::Create(error);
  if (!driver->widgets_) return nullptr;
  // The time spent starting the renderers is left out of the first frame.
  driver->lastFrame_ = std::chrono::steady_clock::now();
  return driver;
}

bool FrameDriver::Update(double frameTime) {
  events_ = window_.PollEvents(world_.Get<engine::Input>());
  if (events_.quit) return false;
  const engine::Vec2 screen = window_.size();
  if (screen.x > 0 && screen.y > 0) world_.Get<engine::Ui>().SetScreenSize(screen);  // not while minimised
  world_.Step(frameTime);
  return true;
}

void FrameDriver::Draw() {
  const int width = window_.width();
  const int height = window_.height();
  scene_->Render(world_, width, height);
  widgets_->Render(world_, width, height);
  glFlush();
  drawn_ = true;
}

void FrameDriver::Present() {
  if (!drawn_) return;
  window_.SwapBuffers();
  drawn_ = false;
}

bool FrameDriver::RunFrame() {
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  // After a stall of 3 seconds the world steps by 0.25; the rest is dropped, since lastFrame_ has
  // already moved on.
  if (!Update(std::min(elapsed, MAX_FRAME_TIME))) return false;
  Present();
  Draw();
  return true;
}

}  // namespace render
