/*
 * Checks how the game window writes the match time, with a bare world, controller and label built
 * by hand for each case. Sandbox shows the time since the scene loaded, and the other modes show
 * what the controller has left in the period.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "hud/GameWindow.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"

namespace hudtest {
namespace {

TEST(GameWindowClock, ShowsMinutesAndSecondsOfTheMatchTime) {
  struct Case {
    core::GameMode mode;
    double seconds;  // since the scene loaded in Sandbox, left in the period otherwise
    const char* shown;
  };
  // Minutes wrap at the hour: 65 * 60 = 3900 s shows 05:00. Fractions are dropped, so 125.7 s is 2
  // minutes and 5 seconds.
  const Case cases[] = {
      {core::GameMode::Sandbox, 59, "00:59"},
      {core::GameMode::Sandbox, 65 * 60, "05:00"},
      {core::GameMode::PvP, 125.7, "02:05"},
      {core::GameMode::TeamFight, 0, "00:00"},
      // Counted, but hidden.
      {core::GameMode::ZombieSurvival, 30, "00:30"},
  };
  for (const Case& c : cases) {
    engine::World world;
    world.logger().SetSink(nullptr);
    // The mode is set before the controller and the window exist, so both meet it from their first
    // frame.
    net::MultiplayerController::gameType(world) = c.mode;
    auto& controller = world.CreateObject("GameController").AddComponent<match::GameController>();
    engine::GameObject& window = world.CreateObject("GameWindow");
    auto& clock = world.CreateObject("Clock", &window.transform()).AddComponent<engine::Text>();
    window.AddComponent<hud::GameWindow>().timelLabel = &clock;
    controller.TimeUntilTheEndOfLevel = c.mode == core::GameMode::Sandbox ? 0 : c.seconds;
    // Sandbox reaches its time in one long step. The other modes need only a short one to refresh
    // the label, and their figures still read the same after it.
    world.Step(c.mode == core::GameMode::Sandbox ? c.seconds : 0.02);
    EXPECT_EQ(clock.text, c.shown) << c.seconds;
    EXPECT_EQ(clock.gameObject().activeSelf(), c.mode != core::GameMode::ZombieSurvival);
  }
}

}  // namespace
}  // namespace hudtest
