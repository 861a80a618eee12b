/*
 * Checks how anchors, pivots and the screen scale turn into pixel rectangles. SetUp builds one
 * window with a corner box, an icon inside it and a stretched bar; the tests then ask the Ui for
 * rectangles at several screen sizes, for the scale factor alone, or for the list of laid out
 * widgets. The expected numbers follow from a 1280x720 reference size, where the scale is 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Panel.h"

using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using engine::Widget;

namespace {

class LayoutTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    GameObject& window = Screen("Window");
    // Top-right corner, 20 pixels in, 100x50.
    GameObject& close = Box("Close", &window, {1, 1}, {1, 1}, {-20, -20}, {100, 50});
    // A 20x20 icon in the middle of it.
    Box("Icon", &close, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    // Across the bottom, 20 pixels from each side, 10 up, 30 high.
    Widget& bar = world.CreateObject("Bar", &window.transform()).AddComponent<Widget>();
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.anchoredPosition = {0, 10};
    // The anchors span the whole width, so the x value is added to that span: 1280 - 40 = 1240
    // wide. The centred pivot splits the rest evenly, from 20 to 1260.
    bar.sizeDelta = {-40, 30};
  }
  // The path must name an existing widget, since the result of Find is dereferenced.
  Rect RectOf(const char* path, Vec2 screen) { return ui.ScreenRect(*engine::Ui::Find(world, path), screen); }
};

struct LayoutCase {
  Vec2 screen;
  float match;
  Rect close;
  Rect icon;
  Rect bar;
};

TEST_F(LayoutTest, AnchoredRectanglesFollowTheScreen) {
  // At the reference size Close ends at 1280 - 20 = 1260 and 720 - 20 = 700, and starts 100 and 50
  // before that. Its centre is (1210, 675), and 10 pixels to each side of it give Icon.
  const std::vector<LayoutCase> cases = {
      {{1280, 720}, 0.5f, {{1160, 650}, {1260, 700}}, {{1200, 665}, {1220, 685}}, {{20, 10}, {1260, 40}}},
      // Twice the reference: everything doubles.
      {{2560, 1440},
       0.5f,
       {{2320, 1300}, {2520, 1400}},
       {{2400, 1330}, {2440, 1370}},
       {{40, 20}, {2520, 80}}},
      // Wider at the reference height, scaled by height: the same sizes, the corner moves right.
      {{1920, 720}, 1.0f, {{1800, 650}, {1900, 700}}, {{1840, 665}, {1860, 685}}, {{20, 10}, {1900, 40}}},
  };
  for (const LayoutCase& c : cases) {
    ui.SetMatchWidthOrHeight(c.match);
    EXPECT_EQ(RectOf("Window/Close", c.screen), c.close) << c.screen.x;
    EXPECT_EQ(RectOf("Window/Close/Icon", c.screen), c.icon) << c.screen.x;
    EXPECT_EQ(RectOf("Window/Bar", c.screen), c.bar) << c.screen.x;
  }
}

TEST_F(LayoutTest, ScaleLiesBetweenWidthAndHeightOnALogScale) {
  const Vec2 wide(2560, 720);  // twice as wide, as high
  ui.SetMatchWidthOrHeight(0);
  EXPECT_FLOAT_EQ(ui.ScaleFactor(wide), 2);
  ui.SetMatchWidthOrHeight(1);
  EXPECT_FLOAT_EQ(ui.ScaleFactor(wide), 1);
  // Width asks for a scale of 2 and height for 1. Halfway between their logarithms is the square
  // root of 2, about 1.41; a plain average would give 1.5.
  ui.SetMatchWidthOrHeight(0.5f);
  EXPECT_FLOAT_EQ(ui.ScaleFactor(wide), std::sqrt(2.0f));
}

TEST_F(LayoutTest, LayoutListsVisibleWidgetsInDrawingOrder) {
  // Hiding Close must also take its child Icon out of the list, though Icon itself stays active.
  engine::Ui::Find(world, "Window/Close")->gameObject().SetActive(false);
  std::vector<std::string> names;
  for (const engine::UiElement& e : ui.Layout(ui.screenSize()))
    names.push_back(e.widget->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Window", "Bar"}));
  EXPECT_EQ(ui.Layout(ui.screenSize())[1].rect, (Rect{{20, 10}, {1260, 40}}));
}

TEST_F(LayoutTest, NonPositiveScreenSizeIsRefused) {
  EXPECT_FALSE(ui.SetScreenSize({0, 720}));
  // A refused size leaves the former one in place.
  EXPECT_EQ(ui.screenSize(), Vec2(1280, 720));
}

}  // namespace
