#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/math/Vec2.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class Input;
}

namespace render {

struct WindowSettings {
  std::string title = "Rooster Arena";
  int width = 1280;
  int height = 720;
  bool fullScreen = false;  // the desktop's full screen
  bool vsync = true;
};

// What happened to the window itself during one PollEvents.
struct WindowEvents {
  bool quit = false;     // closed by the player or the system
  bool resized = false;  // size() changed
};

// The game's window: an SDL2 window with an OpenGL 3.3 core context, resizable. It also runs with
// SDL_VIDEODRIVER=offscreen, where nothing is shown but everything draws and reads back the same.
//
// PollEvents turns SDL's keyboard, mouse, wheel, finger and text events into the world's Input:
// keys by SDL's key names ("W", "Space", "Left Shift", "Escape"), mouse buttons 0 left, 1 right,
// 2 middle, positions in drawable pixels with the origin at the bottom-left corner. While the mouse
// is captured the pointer is hidden and its movement keeps coming past the window's edges. Keys
// and buttons still held when the window loses the keyboard are released.
class Window {
 public:
  // Null with the reason in error when SDL or OpenGL cannot open one.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowEvents PollEvents(engine::Input& input);
  // Shows what was drawn since the last swap; waits for the display when vsync is on.
  void SwapBuffers();

  // The drawable area in pixels.
  int width() const;
  int height() const;
  engine::Vec2 size() const;

  // Relative mouse mode, for turning the view; released in menus.
  void SetMouseCaptured(bool captured);
  bool mouseCaptured() const { return mouseCaptured_; }
  // The desktop's full screen, or back to a window.
  void SetFullScreen(bool fullScreen);
  bool fullScreen() const;

 private:
  Window() = default;
  void HandleEvent(const SDL_Event& event, engine::Input& input, WindowEvents& events);
  // An SDL window position (top-left origin) as a screen point.
  engine::Vec2 ScreenPoint(float x, float y) const;
  void Press(engine::Input& input, const std::string& key);
  void Release(engine::Input& input, const std::string& key);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool mouseCaptured_ = false;
  // The pointer's position in screen pixels; while captured it moves by the relative motion.
  engine::Vec2 pointer_;
  std::set<std::string> held_;
};

}  // namespace render
