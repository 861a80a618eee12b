#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "render/SceneRenderer.h"
#include "render/WidgetRenderer.h"
#include "render/Window.h"

namespace engine {
class World;
}

namespace render {

// Runs a world in a window: events into its Input, a world frame (the physics keeps its fixed step
// inside it), the swap of the frame drawn before, then the scene from the main camera and the widgets
// over it. The rasteriser works on a frame while the next world frame steps, and the swap shows it
// once it is done. The window and the world must outlive it.
class FrameDriver {
 public:
  // Frames longer than this (a stall, a breakpoint) count as this long.
  static constexpr double MAX_FRAME_TIME = 0.25;

  // Null with the reason in error when the renderers cannot start in the window's context.
  static std::unique_ptr<FrameDriver> Create(Window& window, engine::World& world, std::string& error);

  // Window events, then one world frame of this length; false, without a frame, once the window
  // was asked to close.
  bool Update(double frameTime);
  // The scene and the widgets into the back buffer, for a Screenshot before Present, handed to the
  // rasteriser without waiting for it.
  void Draw();
  // Shows the frame drawn last; nothing when none was drawn since the last swap.
  void Present();
  // Update by the real time since the previous frame, Present, Draw.
  bool RunFrame();

  SceneRenderer& scene() { return *scene_; }
  const WindowEvents& lastEvents() const { return events_; }

 private:
  FrameDriver(Window& window, engine::World& world) : window_(window), world_(world) {}

  Window& window_;
  engine::World& world_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<WidgetRenderer> widgets_;
  WindowEvents events_;
  bool drawn_ = false;  // since the last swap
  std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace render
