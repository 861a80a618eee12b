/*
 * Joins a real match through quick play and checks that the HUD is visible inside the game window,
 * with a full health bar. It also checks that a line logged through the world's message logger
 * ends up on the HUD.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameMode.h"
#include "core/IGameMessageLogger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDriver.h"
#include "hud/GameMessageLogger.h"
#include "match/GameController.h"
#include "net/GameSim.h"

namespace hudtest {
namespace {

constexpr const char* HUD = "MatchSystems/GameWindow/MainUI/HUD";

TEST(HudInMatch, ShowsWithTheMainUIOnceWeHaveJoined) {
  nettest::GameSim game(1);
  engine::World& world = game.World(0);
  ASSERT_TRUE(game.QuickPlay(0, core::GameMode::PvP));
  // The controller may not exist yet while the match is loading, so the wait checks it before its
  // player.
  ASSERT_TRUE(game.sim.RunUntil([&] {
    const match::GameController* controller = match::GameController::instance(world);
    return controller && controller->OurPlayer;
  }));
  game.sim.RunFor(0.2);
  engine::UiDriver ui(world);
  EXPECT_TRUE(ui.IsVisible(std::string(HUD) + "/HealthBar"));
  EXPECT_FLOAT_EQ(engine::Ui::Find<engine::Image>(world, std::string(HUD) + "/HealthBar/Line")->fillAmount(),
                  1);
  // The HUD's message line is the world's.
  auto* line = world.Singleton<core::IGameMessageLogger>();
  // Both lookups must give the same object, otherwise messages logged by the game would not reach
  // this HUD.
  ASSERT_EQ(line, hud::GameMessageLogger::instance(world));
  line->LogMessage("No fuel");
  EXPECT_EQ(ui.TextOf(std::string(HUD) + "/MessageLine"), "No fuel");
}

}  // namespace
}  // namespace hudtest
