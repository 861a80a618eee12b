/*
 * Runs the developer overlay in two worlds that differ only in the game.developmentBuild setting,
 * and checks that it stays active in just one of them. In the development world it also reads the
 * labels for frame rate, ping and log.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "support/ContentWorld.h"

namespace hudtest {
namespace {

// A missing label gives "?", so a wrong path fails the comparison instead of dereferencing null.
std::string TextAt(engine::World& world, std::string_view path) {
  const auto* text = engine::Ui::Find<engine::Text>(world, path);
  return text ? text->text : "?";
}

// The overlay of a match window at a steady 60 frames a second, in a development build and in a
// shipped one.
TEST(DeveloperOverlay, ShowsTheFrameRateAndTheLogOnlyInADevelopmentBuild) {
  for (const bool development : {true, false}) {
    engine::World world(support::ContentConfig({{"game.developmentBuild", development ? "1" : "0"}}));
    engine::World::Scope scope(world);
    support::PrepareGameWorld(world);
    {
      engine::World::SpawnBatch batch(world);
      world.CreateObject("StorageController").AddComponent<data::StorageController>();
    }
    engine::GameObject* overlay = engine::Templates::Spawn(world, "UI/DeveloperOverlay");
    ASSERT_NE(overlay, nullptr);
    // 40 frames are two thirds of a second, enough for the rate label to show a figure.
    for (int frame = 0; frame < 40; ++frame) world.Step(1.0 / 60);
    // Written after the other frames so that it is the log's last line; the step that follows lets
    // the panel pick it up.
    world.logger().Write(engine::LogLevel::Info, "rooster ready");
    world.Step(1.0 / 60);

    EXPECT_EQ(overlay->activeSelf(), development);
    // The overlay is inactive here, so its labels are not checked.
    if (!development) continue;
    EXPECT_EQ(TextAt(world, "DeveloperOverlay/Rates/Fps"), "F: 60");
    EXPECT_EQ(TextAt(world, "DeveloperOverlay/Rates/Ping"), "P: 0");  // no relay
    const std::string log = TextAt(world, "DeveloperOverlay/LogPanel");
    EXPECT_TRUE(log.starts_with("\n")) << log;
    EXPECT_TRUE(log.ends_with("\nrooster ready")) << log;
  }
}

}  // namespace
}  // namespace hudtest
