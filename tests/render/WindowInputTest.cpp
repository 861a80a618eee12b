/*
 * Pushes hand-made SDL events and checks what the engine's input reports for them. The static
 * helpers only queue events; Deliver then has the window poll them into the input and steps the
 * world once, so everything queued between two deliveries counts as one frame. The quit check
 * instead leaves its event for the frame driver to poll.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "RenderFixture.h"
#include "engine/input/Input.h"

namespace {

using engine::Vec2;

class WindowInputTest : public rendertest::RenderFixture {
 protected:
  // Bound while the fixture is constructed, before SetUp runs; the world is a base class member
  // and already exists by then.
  engine::Input& input = world.Get<engine::Input>();

  // Everything pushed so far through the window into Input, then one frame to read it in.
  render::WindowEvents Deliver() {
    const render::WindowEvents events = window->PollEvents(input);
    world.Step(0.02);
    return events;
  }

  static void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
  }
  static void Motion(int x, int y, int xrel = 0, int yrel = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    SDL_PushEvent(&event);
  }
  static void Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
  static void WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
  }
};

TEST_F(WindowInputTest, KeysMouseWheelTextAndFingersReachInput) {
  Key(SDL_KEYDOWN, SDLK_w);
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Motion(100, 50);
  Motion(130, 40);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 130, 40);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1;
  SDL_PushEvent(&wheel);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "hé");
  SDL_PushEvent(&text);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  Deliver();

  EXPECT_TRUE(input.GetKeyDown("W"));
  EXPECT_TRUE(input.GetKey("Space"));
  EXPECT_EQ(input.GetAxis("Vertical"), 1);
  // Input numbers the left button 0 and the right one 1, unlike SDL's own constants.
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(input.GetMouseButton(0));
  // 30 pixels right and, with y counted up from the bottom row, 10 up.
  EXPECT_EQ(input.mouseDelta(), Vec2(30, 10));
  // SDL counts rows from the top: row 40 becomes 180 - 1 - 40 = 139 from the bottom.
  EXPECT_EQ(input.mousePosition(), Vec2(130, HEIGHT - 1 - 40));
  EXPECT_EQ(input.mouseScrollDelta(), Vec2(0, 1));
  EXPECT_EQ(input.inputString(), "hé");
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 7);
  // SDL gives fingers as fractions of the window, from the top left: 0.25, 0.25 becomes 80 across
  // and 135 up.
  EXPECT_EQ(input.touches()[0].position, Vec2(WIDTH * 0.25f, HEIGHT * 0.75f));

  Key(SDL_KEYUP, SDLK_w);
  Deliver();
  EXPECT_TRUE(input.GetKeyUp("W"));
  EXPECT_TRUE(input.GetKey("Space"));
}

TEST_F(WindowInputTest, CapturedMouseTurnsByItsRelativeMotion) {
  Motion(100, 50);
  Deliver();
  window->SetMouseCaptured(true);
  EXPECT_TRUE(window->mouseCaptured());
  // The reported position stays where the pointer was held; only the motion counts.
  Motion(100, 50, 5, -3);
  Motion(100, 50, 5, -3);
  Deliver();
  // Both motions add up within the frame: 2 * 5 across, and 2 * -3 turned into 6 up.
  EXPECT_EQ(input.mouseDelta(), Vec2(10, 6));

  window->SetMouseCaptured(false);
  Motion(120, 50);
  Deliver();
  EXPECT_EQ(input.mousePosition(), Vec2(120, HEIGHT - 1 - 50));
}

TEST_F(WindowInputTest, WindowReportsQuitResizeAndReleasesKeysWhenItLosesFocus) {
  Key(SDL_KEYDOWN, SDLK_a);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  const render::WindowEvents first = Deliver();
  EXPECT_TRUE(first.resized);
  EXPECT_FALSE(first.quit);
  EXPECT_TRUE(input.GetKey("A"));

  // No key or button release is pushed here, so the releases seen below come from the loss of
  // focus alone.
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Deliver();
  EXPECT_TRUE(input.GetKeyUp("A"));
  EXPECT_TRUE(input.GetMouseButtonUp(0));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Deliver is not called for the quit, since it would take the event from the queue before Update
  // could poll it.
  EXPECT_FALSE(driver->Update(0.02));
  EXPECT_TRUE(driver->lastEvents().quit);
  EXPECT_EQ(world.time().frameCount, 2u);  // the two frames above, none for the quit
}

}  // namespace
