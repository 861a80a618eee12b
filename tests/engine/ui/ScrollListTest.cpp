#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::Rect;
using engine::ScrollList;
using engine::Text;
using engine::Widget;

namespace {

class ScrollListTest : public uitest::UiFixture {
 protected:
  ScrollList* list = nullptr;

  void SetUp() override {
    GameObject& menu = Screen("Menu");
    // A 300x100 list at (100, 200); rows 30 high across its width, each with a label and a button.
    GameObject& rooms = BoxAt("Rooms", &menu, {100, 200}, {300, 100});
    GameObject& row = world.CreateObject("RowTemplate", &rooms.transform());
    Widget& rowWidget = row.AddComponent<Widget>();
    rowWidget.anchorMin = {0, 1};
    rowWidget.anchorMax = {1, 1};
    rowWidget.sizeDelta = {0, 30};
    row.AddComponent<engine::Panel>();
    world.CreateObject("Name", &row.transform()).AddComponent<Text>().text = "room";
    BoxAt("Join", &row, {250, 0}, {50, 30}).AddComponent<engine::Button>();
    list = &rooms.AddComponent<ScrollList>();
  }
  Rect RowRect(const char* path) { return ui.ScreenRect(*engine::Ui::Find(world, path), ui.screenSize()); }
};

TEST_F(ScrollListTest, RowsAreCopiesOfTheTemplateStackedFromTheTop) {
  list->SetRowCount(4);
  EXPECT_EQ(list->rowCount(), 4u);
  EXPECT_FALSE(driver.IsVisible("Menu/Rooms/RowTemplate"));
  EXPECT_TRUE(driver.IsVisible("Menu/Rooms/Row3/Join"));
  EXPECT_EQ(driver.TextOf("Menu/Rooms/Row2/Name"), "room");
  EXPECT_EQ(RowRect("Menu/Rooms/Row0"), (Rect{{100, 270}, {400, 300}}));
  EXPECT_EQ(RowRect("Menu/Rooms/Row1"), (Rect{{100, 240}, {400, 270}}));

  // Each row is its own copy.
  engine::Ui::Find<Text>(world, "Menu/Rooms/Row1/Name")->text = "Arena";
  int joined = 0;
  engine::Ui::Find<engine::Button>(world, "Menu/Rooms/Row1/Join")->onClick.Add([&] { ++joined; });
  EXPECT_EQ(driver.TextOf("Menu/Rooms/Row0/Name"), "room");
  EXPECT_TRUE(driver.Click("Menu/Rooms/Row0/Join"));
  EXPECT_TRUE(driver.Click("Menu/Rooms/Row1/Join"));
  EXPECT_EQ(joined, 1);

  list->SetRowCount(2);
  EXPECT_EQ(engine::Ui::Find(world, "Menu/Rooms/Row2"), nullptr);
  list->Clear();
  EXPECT_EQ(list->rowCount(), 0u);
  ASSERT_NE(list->AddRow(), nullptr);
  EXPECT_EQ(driver.TextOf("Menu/Rooms/Row0/Name"), "room");
}

TEST_F(ScrollListTest, RowsClearedInsideAFrameMakeWayForNewOnes) {
  list->SetRowCount(3);
  // Rebuilds the list in its Update and reads the new row back by path in the same frame.
  struct Rebuild : engine::Component {
    ScrollList* list = nullptr;
    std::string seen;
    void Update() override {
      list->Clear();
      list->AddRow()->transform().Find("Name")->gameObject().GetComponent<Text>()->text = "new";
      seen = engine::UiDriver(world()).TextOf("Menu/Rooms/Row0/Name");
    }
  };
  auto& rebuild = world.CreateObject("Rebuilder").AddComponent<Rebuild>();
  rebuild.list = list;
  world.Step(uitest::FRAME);
  EXPECT_EQ(rebuild.seen, "new");
  EXPECT_EQ(list->rowCount(), 1u);
}

TEST_F(ScrollListTest, ScrollingIsClampedAndHidesRowsBeyondTheEdges) {
  list->SetRowCount(5);  // 150 high in a 100 high list
  EXPECT_FLOAT_EQ(list->MaxScrollOffset(), 50);
  list->SetScrollOffset(80);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 50);
  EXPECT_EQ(RowRect("Menu/Rooms/Row4"), (Rect{{100, 200}, {400, 230}}));

  // Row 0 now lies above the list: a tap there does not reach it.
  EXPECT_EQ(RowRect("Menu/Rooms/Row0"), (Rect{{100, 320}, {400, 350}}));
  EXPECT_FALSE(driver.Tap({375, 335}));

  list->SetScrollOffset(-10);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 0);

  // The mouse wheel over the list scrolls it by one row a notch.
  engine::Input& input = world.Get<engine::Input>();
  input.MoveMouse({200, 250});
  input.ScrollWheel({0, -1});
  world.Step(uitest::FRAME);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 30);
}

}  // namespace
