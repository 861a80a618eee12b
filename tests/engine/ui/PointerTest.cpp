/*
 * Checks which widget receives a press, tap or drag and what it raises in return. Some tests go
 * through the driver, by path or by screen point; others queue mouse and touch events in Input and
 * step the world. Buttons made by MakeButton write their names into the shared clicks list, so one
 * comparison shows both who was clicked and in what order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using engine::Button;
using engine::GameObject;
using engine::Input;
using engine::Vec2;
using engine::Widget;

namespace {

class PointerTest : public uitest::UiFixture {
 protected:
  GameObject& window = Screen("Window");
  std::vector<std::string> clicks;

  GameObject& MakeButton(std::string name, GameObject& parent, Vec2 corner, Vec2 size) {
    GameObject& object = BoxAt(name, &parent, corner, size);
    // The name is captured by copy because the parameter is gone when the click comes. The handler
    // also holds the fixture, whose clicks list it fills.
    object.AddComponent<Button>().onClick.Add([this, name] { clicks.push_back(name); });
    return object;
  }
};

struct RefusalCase {
  const char* what;
  // Changes one thing that should make the button refuse clicks; what names the case in failure
  // messages.
  std::function<void(GameObject& window, GameObject& panel, GameObject& button)> spoil;
};

TEST_F(PointerTest, ClickIsRefusedOnAHiddenOrDisabledButton) {
  const std::vector<RefusalCase> cases = {
      {"button hidden", [](GameObject&, GameObject&, GameObject& b) { b.SetActive(false); }},
      {"parent hidden", [](GameObject&, GameObject& p, GameObject&) { p.SetActive(false); }},
      {"button not interactable",
       [](GameObject&, GameObject&, GameObject& b) { b.GetComponent<Widget>()->interactable = false; }},
      {"parent not interactable",
       [](GameObject& w, GameObject&, GameObject&) { w.GetComponent<Widget>()->interactable = false; }},
  };
  for (const RefusalCase& c : cases) {
    GameObject& panel = BoxAt("Pause", &window, {100, 100}, {400, 300});
    GameObject& button = MakeButton("Resume", panel, {10, 10}, {100, 40});
    // Shows that the button could be seen before the change, so the refusal below comes from spoil
    // and not from a wrong path.
    EXPECT_TRUE(driver.IsVisible("Window/Pause/Resume")) << c.what;
    c.spoil(window, panel, button);
    EXPECT_FALSE(driver.Click("Window/Pause/Resume")) << c.what;
    // The panel at (100, 100) plus the button at (10, 10) covers 110 to 210 by 110 to 150. The
    // point lies inside, so refusal is checked by position as well as by path.
    driver.Tap({150, 130});
    EXPECT_TRUE(clicks.empty()) << c.what;
    // The window outlives the case, so its flag must be restored by hand; the other changes vanish
    // with the panel.
    window.GetComponent<Widget>()->interactable = true;
    world.Destroy(panel);
  }
}

TEST_F(PointerTest, ClickRaisesPointerEventsThenTheAction) {
  GameObject& jump = MakeButton("Jump", window, {0, 0}, {50, 50});
  std::vector<std::string> events;
  jump.GetComponent<Widget>()->onPointerDown.Add([&] { events.push_back("down"); });
  jump.GetComponent<Widget>()->onPointerUp.Add([&] { events.push_back("up"); });
  jump.GetComponent<Button>()->onClick.Add([&] { events.push_back("click"); });
  EXPECT_TRUE(driver.Click("Window/Jump"));
  // The action comes after the release, not on the press.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_FALSE(driver.Click("Window/Missing"));
  BoxAt("Label", &window, {0, 0}, {10, 10}).AddComponent<engine::Text>().text = "x";
  EXPECT_FALSE(driver.Click("Window/Label"));  // nothing to click
}

TEST_F(PointerTest, TapGoesToTheTopMostWidget) {
  // Back covers 100 to 300 by 100 to 200, and Front 250 to 450 by 150 to 250. They overlap from
  // (250, 150) to (300, 200), which is also where the label lies.
  MakeButton("Back", window, {100, 100}, {200, 100});
  GameObject& front = MakeButton("Front", window, {250, 150}, {200, 100});
  // The label covers part of the front button and passes taps on to it.
  BoxAt("Label", &front, {0, 0}, {50, 50}).AddComponent<engine::Text>().text = "Go";

  EXPECT_TRUE(driver.Tap({275, 175}));  // label over front over back
  EXPECT_TRUE(driver.Tap({280, 120}));  // back only
  EXPECT_TRUE(driver.Tap({400, 220}));  // front only
  EXPECT_FALSE(driver.Tap({10, 10}));   // the screen widget draws nothing and lets it through
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back", "Front"}));

  // A window over both swallows taps; one that does not catch the pointer lets them through.
  GameObject& modal = BoxAt("Modal", &window, {0, 0}, {1280, 720});
  modal.AddComponent<engine::Panel>();
  // Tap reports that something took the tap, not that a button was clicked: the panel takes it and
  // the count stays at 3.
  EXPECT_TRUE(driver.Tap({280, 120}));
  EXPECT_EQ(clicks.size(), 3u);
  modal.GetComponent<Widget>()->raycastTarget = false;
  EXPECT_TRUE(driver.Tap({280, 120}));
  EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(PointerTest, ReleaseElsewhereDoesNotClick) {
  MakeButton("Fire", window, {0, 0}, {100, 100});
  EXPECT_TRUE(driver.Press({50, 50}));
  // The release returns true although no click follows, so clicks has to be checked separately.
  EXPECT_TRUE(driver.Release({500, 500}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerTest, MouseAndFingersFromInputClickButtons) {
  MakeButton("Fire", window, {0, 0}, {100, 100});
  MakeButton("Jump", window, {1000, 0}, {100, 100});
  Input& input = world.Get<Input>();
  input.MoveMouse({50, 50});
  input.PressMouseButton(0);
  // Press and release are queued before the same step, yet the click is not out after that step.
  // It comes with the second one, ahead of the click from the finger.
  input.ReleaseMouseButton(0);
  input.BeginTouch(3, {1050, 50});
  world.Step(uitest::FRAME);
  EXPECT_TRUE(clicks.empty());
  // The finger lifts at another point than it touched, but still inside Jump, and that counts as a
  // click.
  input.EndTouch(3, {1060, 40});
  world.Step(uitest::FRAME);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Fire", "Jump"}));
}

TEST_F(PointerTest, ToggleFlipsOnClick) {
  auto& toggle = BoxAt("Autoshoot", &window, {0, 0}, {40, 40}).AddComponent<engine::Toggle>();
  std::vector<bool> seen;
  toggle.onValueChanged.Add([&](bool on) { seen.push_back(on); });
  EXPECT_TRUE(driver.Click("Window/Autoshoot"));
  EXPECT_TRUE(driver.Tap({20, 20}));
  EXPECT_TRUE(driver.SetToggle("Window/Autoshoot", true));
  EXPECT_TRUE(driver.SetToggle("Window/Autoshoot", true));  // already on: no change
  // The click turns it on, the tap off and the first SetToggle on again; setting the same state
  // once more raises nothing.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(PointerTest, DraggingASliderFollowsThePointer) {
  auto& slider = BoxAt("Volume", &window, {100, 0}, {200, 20}).AddComponent<engine::Slider>();
  slider.maxValue = 10;
  Input& input = world.Get<Input>();
  input.BeginTouch(0, {150, 10});
  world.Step(uitest::FRAME);
  // The slider runs from x = 100 to 300, so a touch at 150 is a quarter of the way: 0.25 * 10 =
  // 2.5. The press alone sets the value.
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  // The drag keeps its slider although the pointer has left the rectangle, and the value stops at
  // the maximum.
  input.MoveTouch(0, {900, 10});  // past the end
  world.Step(uitest::FRAME);
  EXPECT_FLOAT_EQ(slider.value(), 10);
}

}  // namespace
