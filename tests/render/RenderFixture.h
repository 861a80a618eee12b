/*
 * Opens a 320 by 180 window on SDL's offscreen driver with vsync off, and a frame driver that ties
 * it to the fixture's world. Tests are skipped where no window can be opened, but fail if the
 * window opens and the driver cannot be made.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/World.h"
#include "render/FrameDriver.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace rendertest {

// A small off-screen window running one world.
class RenderFixture : public testing::Test {
 protected:
  static constexpr int WIDTH = 320;
  static constexpr int HEIGHT = 180;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    render::WindowSettings settings;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    settings.vsync = false;
    std::string error;
    window = render::Window::Open(settings, error);
    if (!window) GTEST_SKIP() << "SDL cannot create an OpenGL context here: " << error;
    driver = render::FrameDriver::Create(*window, world, error);
    ASSERT_TRUE(driver) << error;
  }

  // One frame drawn and read back before it is shown.
  render::Screenshot Frame() {
    driver->Update(1.0 / 60);
    driver->Draw();
    render::Screenshot shot = render::Screenshot::Capture(WIDTH, HEIGHT);
    driver->Present();
    return shot;
  }

  // Members are destroyed in reverse order, so the driver goes before the window and world it was
  // created from.
  engine::World world;
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::FrameDriver> driver;
};

}  // namespace rendertest
