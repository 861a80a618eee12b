/*
 * Checks the window that tells a player who killed it, in a room of three whose links delay, lose
 * and reorder messages. The fixture opens one window per client, and KillVictim brings the second
 * client's rooster down before a test looks at who sees the window and when it lets the player
 * return.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CombatRoom.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "hud/MyKillerWindow.h"

namespace hudtest {
namespace {

using charactertest::CombatRoom;

// Three players in a room whose links delay, reorder and lose datagrams; each client shows the death
// window of its match.
class DeathWindow : public testing::Test {
 protected:
  // Position i in windows belongs to client i, so a failed spawn still adds a null entry.
  DeathWindow() {
    for (size_t i = 0; i < room.sim.Size(); ++i) {
      engine::GameObject* window = engine::Templates::Spawn(room.sim.World(i), "UI/MyKillerWindow");
      windows.push_back(window ? window->GetComponent<hud::MyKillerWindow>() : nullptr);
      EXPECT_NE(windows.back(), nullptr);
    }
    room.Settle();
    // Each rooster under its own name on every client.
    for (size_t owner = 0; owner < room.sim.Size(); ++owner) {
      for (size_t i = 0; i < room.sim.Size(); ++i)
        room.Copy(i, owner).playerInfo.name = "Rooster" + std::to_string(owner);
    }
  }

  // Client 2 kills client 1's rooster.
  void KillVictim() {
    // Client 0's smaller hit lies between two by client 2, which makes it the assistant and client
    // 2 the killer.
    room.Hit(2, 1, 30);
    room.Hit(0, 1, 10);
    room.Settle(0.3);
    room.Hit(2, 1, 100);
    ASSERT_TRUE(room.sim.RunUntil([&] { return windows[1]->showing(); }, 3)) << "the victim's window opens";
  }

  bool PressContinue() {
    return room.sim.World(1).Get<engine::Ui>().Click(windows[1]->continueBtn->gameObject());
  }

  // Declared before windows, whose pointers lead into its worlds.
  CombatRoom room{
      {.teams = {core::TeamID::None, core::TeamID::None, core::TeamID::None},
       .link = {.latency = 0.06, .jitter = 0.03, .loss = 0.2, .duplicate = 0.05, .reorder = 0.1}}};
  std::vector<hud::MyKillerWindow*> windows;
};

TEST_F(DeathWindow, NamesTheKillerOnlyOnTheVictimsClient) {
  KillVictim();
  EXPECT_TRUE(windows[1]->killerName->gameObject().activeInHierarchy());
  EXPECT_EQ(windows[1]->killerName->text, "Rooster2") << "the last hit's attacker, not the assistant";
  EXPECT_FALSE(windows[0]->showing());
  EXPECT_FALSE(windows[2]->showing());
}

TEST_F(DeathWindow, ContinueRespawnsOnlyAfterTheCountdown) {
  KillVictim();
  struct Step {
    double wait;  // seconds before pressing
    bool accepted;
  };
  // The waits add up: presses come at 0, 2.5 and 3.1 seconds, so the countdown must end between
  // the last two.
  for (const Step step : {Step{0, false}, Step{2.5, false}, Step{0.6, true}}) {
    room.sim.RunFor(step.wait);
    EXPECT_EQ(PressContinue(), step.accepted) << "after " << step.wait << " s more";
  }
  EXPECT_FALSE(windows[1]->showing());
  EXPECT_TRUE(room.sim.RunUntil([&] { return room.Copy(0, 1).IsAlive() && room.Own(1).IsAlive(); }, 3))
      << "the rooster is back on every client";
}

}  // namespace
}  // namespace hudtest
