/*
 * Owns the SDL window with its OpenGL context and turns SDL's event queue into calls on the game's
 * Input. Open brings up video, window and context in that order, and the destructor takes them
 * down in reverse. PollEvents drains the queue through HandleEvent, which converts positions to
 * bottom-left pixels, sends key and button changes through Press and Release, and notes quitting
 * and resizing for the caller. Two members carry over between polls: held_ pairs each press with
 * one release, and pointer_ sums up the motion of a captured mouse.
 */
#include "render/Window.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace render {

using engine::Vec2;

namespace {

// SDL numbers buttons from 1 (left, middle, right, then the side buttons); Input from 0 (left,
// right, middle, ...).
int InputButton(Uint8 sdlButton) {
  // The middle button is 2 on both sides, while right goes from 3 to 1. The first side button is 4
  // in SDL and becomes 3, so the default case carries on right after the three named ones.
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return sdlButton - 1;
  }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("video: ") + SDL_GetError();
    return nullptr;
  }
  // Made only once SDL's video is up, because the destructor shuts that down again. From here on
  // each early return destroys this object, which frees whatever was created so far.
  std::unique_ptr<Window> window(new Window());
  // SDL reads these attributes while it creates the window and context, so they have to be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
  if (!window->window_) {
    error = std::string("window: ") + SDL_GetError();
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // Without vsync, or when the driver refuses it, frames go out as fast as they are drawn.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  // Gives the pointer a place before the first mouse event: a 1280x720 drawable starts it at (640,
  // 360). Captured motion is added to this point.
  window->pointer_ = Vec2(window->width() * 0.5f, window->height() * 0.5f);
  return window;
}

Window::~Window() {
  // The context goes before its window. Either may be null when Open gave up halfway.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetFullScreen(bool fullScreen) {
  SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullScreen() const {
  // SDL builds this flag from more than one bit, one of them shared with its other full screen
  // mode, so the test is true when any of those bits is set.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int Window::width() const {
  int w = 0;
  SDL_GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

Vec2 Window::size() const {
  return Vec2(static_cast<float>(width()), static_cast<float>(height()));
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

void Window::SetMouseCaptured(bool captured) {
  if (captured == mouseCaptured_) return;
  mouseCaptured_ = captured;
  // Drivers without a relative mode (offscreen) refuse it; the motion they report still counts as
  // relative while captured.
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

// Scales window units to drawable pixels, then flips y. With a 1280x720 window over a 2560x1440
// drawable, (100, 50) becomes (200, 1440 - 1 - 100) = (200, 1339). The -1 maps the top row of an
// unscaled 720-pixel window to 719 and the bottom row to 0. A window size of zero uses scale 1
// instead of dividing by it.
Vec2 Window::ScreenPoint(float x, float y) const {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  const Vec2 drawable = size();
  const float scaleX = windowWidth > 0 ? drawable.x / static_cast<float>(windowWidth) : 1.0f;
  const float scaleY = windowHeight > 0 ? drawable.y / static_cast<float>(windowHeight) : 1.0f;
  // Pixel rows count down from the top in SDL and up from the bottom on screen.
  return Vec2(x * scaleX, drawable.y - 1 - y * scaleY);
}

void Window::Press(engine::Input& input, const std::string& key) {
  // insert reports whether the name was new, so a second press without a release between them does
  // not reach Input.
  if (held_.insert(key).second) input.PressKey(key);
}

void Window::Release(engine::Input& input, const std::string& key) {
  // A release with no recorded press is dropped, such as the key-up of a key that losing the focus
  // has already released.
  if (held_.erase(key)) input.ReleaseKey(key);
}

WindowEvents Window::PollEvents(engine::Input& input) {
  WindowEvents events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, input, events);
  return events;
}

void Window::HandleEvent(const SDL_Event& event, engine::Input& input, WindowEvents& events) {
  switch (event.type) {
    case SDL_QUIT:
      events.quit = true;
      break;
    case SDL_WINDOWEVENT:
      // SDL sends this event for size changes made by the program as well as for those made by the
      // user.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) events.resized = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // A key let go while another window has the keyboard sends no key-up here and would stay
        // pressed. Each pass removes one name, so the loop ends.
        while (!held_.empty()) {
          const std::string key = *held_.begin();  // Release erases the set's own copy
          Release(input, key);
        }
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) break;
      const std::string name = SDL_GetKeyName(event.key.keysym.sym);
      // SDL gives an empty name to keys it cannot name; they would all share one entry in held_.
      if (name.empty()) break;
      if (event.type == SDL_KEYDOWN) {
        Press(input, name);
      } else {
        Release(input, name);
      }
      break;
    }
    case SDL_TEXTINPUT:
      input.TypeText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      // Fingers come as finger events; SDL's copies of them as mouse events are dropped.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      if (mouseCaptured_) {
        // yrel grows downwards and the pointer's y upwards, hence the minus: a motion of (5, -3)
        // moves the pointer by (5, 3).
        pointer_ += Vec2(static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel));
      } else {
        pointer_ = ScreenPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      }
      input.MoveMouse(pointer_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // Moves the pointer to the click first, so that Input sees the press at the right place.
      // While captured, the summed-up position stands and the event's own is ignored.
      if (!mouseCaptured_) {
        pointer_ = ScreenPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        input.MoveMouse(pointer_);
      }
      const std::string name = engine::Input::MouseButtonName(InputButton(event.button.button));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        Press(input, name);
      } else {
        Release(input, name);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With a flipped ("natural") wheel SDL reports the opposite signs; this turns them back.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.ScrollWheel(Vec2(event.wheel.preciseX, event.wheel.preciseY) * flip);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window, from its top-left corner.
      const Vec2 drawable = size();
      // A finger a quarter of the way down a 720-pixel drawable lands at y = 0.75 * 720 = 540.
      const Vec2 position(event.tfinger.x * drawable.x, (1 - event.tfinger.y) * drawable.y);
      const int finger = static_cast<int>(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        input.BeginTouch(finger, position);
      } else if (event.type == SDL_FINGERMOTION) {
        input.MoveTouch(finger, position);
      } else {
        input.EndTouch(finger, position);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace render
