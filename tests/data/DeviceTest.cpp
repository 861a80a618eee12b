/*
 * Checks how the device tier is chosen and what it does to marked scene objects. The first test
 * feeds settings straight into a bare World and asks Device for the verdict. The second loads one
 * scene under a strong and a weak tier and compares which objects remain, which are active and
 * which shapes have shadows. It forces the tier by setting, so it does not depend on the platform
 * or memory rule.
 */
#include "data/Device.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/DataComponents.h"
#include "data/MenuWorld.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"

namespace {

using datatest::ContentCopy;
using datatest::MenuWorld;

// The limit is exclusive: 1799 MB on Android is weak and 1800 MB is not. Low memory on IOS or
// Desktop does not count, and with no settings at all the device is not weak. A tier of "weak" or
// "strong" decides alone, while "medium" is neither, so the Android row with 1024 MB falls back to
// the memory rule and is weak.
TEST(Device, OnlyAnAndroidDeviceWithLessThan1800MegabytesIsWeakUnlessTheDesktopChoosesTheTier) {
  struct Case {
    std::map<std::string, std::string> settings;
    bool weak;
  };
  const Case cases[] = {
      {{{"device.platform", "Android"}, {"device.memoryMB", "1799"}}, true},
      {{{"device.platform", "Android"}, {"device.memoryMB", "1800"}}, false},
      {{{"device.platform", "IOS"}, {"device.memoryMB", "1024"}}, false},
      {{{"device.platform", "Desktop"}, {"device.memoryMB", "512"}}, false},
      {{}, false},
      {{{"device.tier", "weak"}}, true},
      {{{"device.tier", "strong"}, {"device.platform", "Android"}, {"device.memoryMB", "1024"}}, false},
      {{{"device.tier", "medium"}, {"device.platform", "Android"}, {"device.memoryMB", "1024"}}, true},
  };
  for (const Case& c : cases) {
    engine::World world(engine::WorldConfig{"device", 1, c.settings});
    std::string described;
    // Joins the row's settings into the failure message, since the rows have no names of their
    // own.
    for (const auto& [key, value] : c.settings) described += key + "=" + value + " ";
    EXPECT_EQ(data::Device::isWeakDevice(world), c.weak) << described;
  }
}

// A menu scene with marked objects, each with a shape below it.
constexpr const char* MARKED_SCENE = R"({"objects": [
  {"name": "Plain", "children": [{"name": "Shape", "components": [{"type": "ShapeRenderer"}]}]},
  {"name": "WeakOnly", "components": [{"type": "ContentOptimizer", "fields": {"DestroyIfStrongDevice": true}}]},
  {"name": "StrongOnly", "components": [{"type": "ContentOptimizer", "fields": {"DestroyIfWeakDevice": true}}]},
  {"name": "Never", "components": [{"type": "ContentOptimizer",
    "fields": {"DestroyIfWeakDevice": true, "DestroyIfStrongDevice": true}}]},
  {"name": "Kept", "components": [{"type": "ContentOptimizer"}],
   "children": [{"name": "Shape", "components": [{"type": "ShapeRenderer"}]}]},
  {"name": "Decoration", "components": [{"type": "DisableOnWeak"}]}]})";

TEST(Device, MarkedSceneObjectsAreRemovedOrKeptAndLoseTheirShadowsOnAWeakDevice) {
  ContentCopy content("tiers");
  content.Write("scenes/MainMenu.json", MARKED_SCENE);
  for (const bool weak : {false, true}) {
    MenuWorld menu({{"content.dir", content.dir()}, {"device.tier", weak ? "weak" : "strong"}});
    data::RegisterDataComponents(menu.world().Get<engine::ComponentRegistry>());
    engine::InstallSceneLoader(menu.world());
    menu.OpenMenu();
    engine::World& world = menu.world();
    const char* device = weak ? "weak" : "strong";
    EXPECT_NE(world.Find("Plain"), nullptr) << device;
    // The flags name the tier that removes an object, so WeakOnly, marked DestroyIfStrongDevice,
    // is the one left on a weak device.
    EXPECT_EQ(world.Find("WeakOnly") != nullptr, weak) << device;
    EXPECT_EQ(world.Find("StrongOnly") != nullptr, !weak) << device;
    // With both flags set, one of them applies whichever tier is chosen.
    EXPECT_EQ(world.Find("Never"), nullptr) << device;
    ASSERT_NE(world.Find("Kept"), nullptr) << device;
    const auto* kept =
        world.Find("Kept")->transform().Find("Shape")->gameObject().GetComponent<engine::ShapeRenderer>();
    // Kept has a ContentOptimizer with no flag set: the object stays, but on a weak device the
    // shape below it neither casts nor receives shadows.
    EXPECT_EQ(kept->castShadow, !weak) << device;
    EXPECT_EQ(kept->receiveShadow, !weak) << device;
    const auto* plain =
        world.Find("Plain")->transform().Find("Shape")->gameObject().GetComponent<engine::ShapeRenderer>();
    EXPECT_TRUE(plain->castShadow && plain->receiveShadow) << device << ": unmarked objects keep theirs";
    ASSERT_NE(world.Find("Decoration"), nullptr) << device;
    // DisableOnWeak switches the object off instead of destroying it, so Find still returns it on
    // a weak device.
    EXPECT_EQ(world.Find("Decoration")->activeSelf(), !weak) << device;
  }
}

}  // namespace
