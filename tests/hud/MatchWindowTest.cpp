/*
 * Plays matches between simulated clients and checks what each one's game window shows: final
 * tables, the live score list, the kick window, ammo counters, rewards and the team choice. The
 * fixture owns one simulated game. A test first calls Open, then brings clients in with Enter or
 * step by step, and from there alternates stretches of simulated time with reads of the interface
 * by object path. A change made on one client shows on another after simulated time has run, so
 * the tests wait for a condition before they compare clients. Tests that end a period by hand ask
 * for a long one, which keeps the clock from ending it in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "character/CharacterMotor.h"
#include "core/BulletType.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "data/AdsController.h"
#include "data/AdsServiceWrapper.h"
#include "data/DataModel.h"
#include "data/LocalAdsService.h"
#include "data/LocalStore.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDriver.h"
#include "hud/GameWindow.h"
#include "hud/TeamPlayerRowFinal.h"
#include "hud/TeamSelectionPanel.h"
#include "match/CaptureFlagModeManager.h"
#include "match/GameController.h"
#include "net/GameSim.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace hudtest {
namespace {

using character::CharacterMotor;
using core::GameMode;
using core::TeamID;
using match::GameController;

// Prefix of the window's object paths. Wrap it in std::string before adding to it, since two
// character pointers cannot be joined with +.
constexpr const char* WINDOW = "MatchSystems/GameWindow/";

// Clients of the game in the simulated room, in one match of 4-second periods unless told.
class MatchWindow : public ::testing::Test {
 protected:
  // Replaces the whole simulated game, so a second Open in one test starts from a fresh room.
  // References, controllers and interface objects taken from the earlier game must not be used
  // afterwards. The duration is text because the settings map holds strings.
  void Open(size_t clients, const char* levelDuration = "4") {
    game_ = std::make_unique<nettest::GameSim>(
        clients, std::map<std::string, std::string>{{"match.levelDuration", levelDuration}}, 0.05);
  }
  nettest::GameSim& game() { return *game_; }
  // Dereferences the instance without a check, so call it once client i has a match scene with a
  // controller.
  GameController& Controller(size_t i) { return *GameController::instance(game().World(i)); }
  // Null until client i has a character; Enter waits for that before it returns.
  CharacterMotor* Our(size_t i) { return Controller(i).OurPlayer.Get(); }
  // Brings client i into a match and returns once its character exists and its controller reports
  // the room as joined. It fits modes where the character comes without a team choice. The
  // function is void because ASSERT_ macros need that, and a failed one leaves this helper, not
  // the calling test.
  void Enter(size_t i, GameMode mode) {
    ASSERT_TRUE(game().QuickPlay(i, mode));
    ASSERT_TRUE(game().sim.RunUntil([&] { return Our(i) && Controller(i).isJoinedRoom; }, 20));
  }
  // Runs until client i's period ends.
  void ToPeriodEnd(size_t i) {
    // The index is read first and the wait is for a larger one, so the call works in any period.
    // The limit of 6 seconds covers one default period of 4 with 2 to spare; a game opened with a
    // longer duration would run past it.
    const int period = Controller(i).prevMatchIndex;
    ASSERT_TRUE(game().sim.RunUntil([&] { return Controller(i).prevMatchIndex > period; }, 6));
  }
  // Takes the path below the window, without the prefix. UiDriver calls such as IsVisible and
  // Click need the full path instead.
  std::string Text(size_t i, const std::string& path) {
    return engine::UiDriver(game().World(i)).TextOf(std::string(WINDOW) + path);
  }

 private:
  std::unique_ptr<nettest::GameSim> game_;
};

// Checks the order of the rows, the reward and its single payment in one run, because the later
// balance checks build on the first reward.
TEST_F(MatchWindow, TheDeathmatchTableSortsByFragsKeepingTiesInOrderAndRewardsOncePerPeriod) {
  Open(3);
  for (size_t i = 0; i < 3; ++i) Enter(i, GameMode::PvP);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Controller(0).Players.size() == 3; }));
  // Client 0 sees: its own character and client 2's with 2 frags each, client 1's with 4.
  auto& players = Controller(0).Players;
  // Equal counts make the tie: the two characters left at 2 must keep their order from Players,
  // which a sort that is not stable could swap.
  for (auto& player : players) player->fragsCount = 2;
  CharacterMotor* best = nullptr;
  for (auto& player : players) {
    // The owner's actor number tells whose character a copy is, whatever order client 0 lists the
    // players in.
    if (player->netView()->OwnerActor() == game().Client(1).LocalActor()) best = player.Get();
  }
  ASSERT_NE(best, nullptr);
  best->fragsCount = 4;
  // Expected rows: the leader, then the others in the order of Players.
  std::vector<std::string> expected = {best->playerInfo.name};
  for (auto& player : players) {
    if (player.Get() != best) expected.push_back(player->playerInfo.name);
  }
  engine::World& world = game().World(0);
  // Balances before the reward. The checks compare differences, so the amount a new player starts
  // with does not matter.
  const int coins = data::LocalStore::currencyBalance(world);
  const int exp = data::DataModel::PlayerExp(world);

  ToPeriodEnd(0);
  // Local frags 2 of 8, 3 players: ceiling(0.25 x 15) = 4.
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Text(0, "DmFinalTable/PlayersList/Row" + std::to_string(row) + "/Name"), expected[row]) << row;
  }
  EXPECT_EQ(Text(0, "DmFinalTable/PlayersList/Row0/Kills"), "4");
  EXPECT_EQ(Text(0, "DmFinalTable/Headings/Kills"), "Kills");
  EXPECT_EQ(Text(0, "DmFinalTable/Winner"), "Winner: " + best->playerInfo.name);
  EXPECT_EQ(Text(0, "DmFinalTable/Coins"), "4");
  // The 15 in the sum is 3 players x 5, and 0.25 x 15 = 3.75 is rounded up to 4. Experience grows
  // by the same amount.
  EXPECT_EQ(data::LocalStore::currencyBalance(world), coins + 4);
  EXPECT_EQ(data::DataModel::PlayerExp(world), exp + 4);

  // The period end shows the table again: the same reward is not given twice.
  hud::GameWindow::instance(world)->OnMatchFinished();
  EXPECT_EQ(data::LocalStore::currencyBalance(world), coins + 4);
  EXPECT_EQ(data::DataModel::PlayerExp(world), exp + 4);

  // The next period (nobody scores): 1 coin.
  ToPeriodEnd(0);
  // Still measured from the balance before the first period: 4 + 1 = 5. With no frags the share is
  // 0, and the reward falls back to its minimum of 1.
  EXPECT_EQ(data::LocalStore::currencyBalance(world), coins + 5);
  EXPECT_EQ(data::DataModel::PlayerExp(world), exp + 5);
}

// Client 0 makes a kill as the period ends, on a slow link: the others build their tables before its
// update arrives, and take the row with that kill when client 0 starts its counters again from 0.
TEST_F(MatchWindow, AKillWhoseUpdateArrivesAfterThePeriodsEndShowsInEveryClientsTable) {
  Open(3);
  for (size_t i = 0; i < 3; ++i) Enter(i, GameMode::PvP);
  // All three clients must know all three characters, since the test looks for client 0's row in
  // each one's table.
  ASSERT_TRUE(game().sim.RunUntil([&] {
    return Controller(0).Players.size() == 3 && Controller(1).Players.size() == 3 &&
           Controller(2).Players.size() == 3;
  }));
  // The name is what identifies the row later; the row's place may differ from client to client.
  const std::string killer = Our(0)->playerInfo.name;
  // Slowed only after everyone has joined, so the delay affects the kill and not the way into the
  // room.
  game().sim.Link(0).SetConditions(service::LinkConditions{.latency = 0.3});
  const core::Subscription kill =
      GameController::MatchFinidhed(game().World(0)).Subscribe([&] { Our(0)->HandleMakeKill(); });
  // The kills client i's table shows for client 0's rooster.
  const auto killsShown = [&](size_t i) {
    // Searches the rows by name because a kill can move the row. Without a match it returns a text
    // that equals no number, so a missing row fails the check instead of passing as 0.
    for (int row = 0; row < 3; ++row) {
      const std::string at = "DmFinalTable/PlayersList/Row" + std::to_string(row) + "/";
      if (Text(i, at + "Name") == killer) return Text(i, at + "Kills");
    }
    return std::string("no row");
  };
  // One client's index serves as the mark for all three, as they play the same period.
  const int period = Controller(1).prevMatchIndex;
  ASSERT_TRUE(game().sim.RunUntil(
      [&] {
        return Controller(0).prevMatchIndex > period && Controller(1).prevMatchIndex > period &&
               Controller(2).prevMatchIndex > period;
      },
      6));
  // Client 0 counted the kill locally, so its own table has it at once.
  EXPECT_EQ(killsShown(0), "1");
  EXPECT_EQ(killsShown(1), "0") << "the update is still on its way";
  EXPECT_EQ(killsShown(2), "0") << "the update is still on its way";

  // First the delay until the counters start again, then 0.7 seconds, which leaves room for the
  // 0.3 seconds of latency.
  game().sim.RunFor(GameController::MATCH_FINISHED_DELAY + 0.7);
  // Makes the next checks meaningful: the live counter is already 0, so a 1 in a table can only be
  // the result kept from the finished period.
  ASSERT_EQ(Our(0)->fragsCount, 0) << "client 0 started its counters again";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(engine::UiDriver(game().World(i)).IsVisible(std::string(WINDOW) + "DmFinalTable")) << i;
    EXPECT_EQ(killsShown(i), "1") << "client " << i;
  }
}

// Client 1 leads by one kill; client 0 makes two as the period ends, on a slow link: client 1's table
// is sorted again when those kills arrive and names client 0 the winner.
TEST_F(MatchWindow, LateKillsThatChangeTheLeaderSortTheTableAgainAndNameTheNewWinner) {
  // The scores end at 2 to 1 for client 0, but client 1 first builds its table from 0 to 1. Rows,
  // winner line and highlight must all follow when the late update comes.
  Open(2);
  for (size_t i = 0; i < 2; ++i) Enter(i, GameMode::PvP);
  ASSERT_TRUE(game().sim.RunUntil(
      [&] { return Controller(0).Players.size() == 2 && Controller(1).Players.size() == 2; }));
  const std::string late = Our(0)->playerInfo.name;
  const std::string early = Our(1)->playerInfo.name;
  Our(1)->HandleMakeKill();
  // Client 0 has to know of client 1's kill before the period ends, or its own table could lack
  // that 1. An entry of Players may be empty, hence the check before it is read.
  ASSERT_TRUE(game().sim.RunUntil([&] {
    for (auto& player : Controller(0).Players) {
      if (player && player->playerInfo.name == early && player->fragsCount == 1) return true;
    }
    return false;
  }));
  game().sim.Link(0).SetConditions(service::LinkConditions{.latency = 0.3});
  const core::Subscription kills = GameController::MatchFinidhed(game().World(0)).Subscribe([&] {
    // Two kills, because one would only tie with client 1's and leave the winner to the order of
    // ties.
    Our(0)->HandleMakeKill();
    Our(0)->HandleMakeKill();
  });
  // Waits on client 1, whose table is the one read while the kills are still travelling.
  ToPeriodEnd(1);
  EXPECT_EQ(Text(1, "DmFinalTable/PlayersList/Row0/Name"), early) << "the kills are still on their way";
  EXPECT_EQ(Text(1, "DmFinalTable/Winner"), "Winner: " + early);

  game().sim.RunFor(GameController::MATCH_FINISHED_DELAY + 0.7);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Text(i, "DmFinalTable/PlayersList/Row0/Name"), late) << i;
    EXPECT_EQ(Text(i, "DmFinalTable/PlayersList/Row0/Kills"), "2") << i;
    EXPECT_EQ(Text(i, "DmFinalTable/PlayersList/Row1/Name"), early) << i;
    EXPECT_EQ(Text(i, "DmFinalTable/PlayersList/Row1/Kills"), "1") << i;
    EXPECT_EQ(Text(i, "DmFinalTable/Winner"), "Winner: " + late) << i;
    // Each client's own row is the highlighted one, wherever it went.
    for (int row = 0; row < 2; ++row) {
      const std::string at = std::string(WINDOW) + "DmFinalTable/PlayersList/Row" + std::to_string(row);
      const auto* entry =
          engine::Ui::FindObject(game().World(i), at)->GetComponent<hud::TeamPlayerRowFinal>();
      // With equal colours the comparison below would pass for any row.
      ASSERT_NE(entry->normalColor, entry->highlightColor);
      // Client 0 is in row 0 and client 1 in row 1, so a row is the client's own when both
      // comparisons agree. For client 1 and row 1 both are false, which gives true; for client 1
      // and row 0 they differ.
      const bool self = (row == 0) == (i == 0);
      EXPECT_EQ(entry->background->color, self ? entry->highlightColor : entry->normalColor) << i << row;
    }
  }
}

// The starting order is read from the window and not assumed. The kill then goes to whoever is
// second, so the list has to change for the test to pass.
TEST_F(MatchWindow, TheLiveDeathmatchListFollowsTheScores) {
  Open(2);
  for (size_t i = 0; i < 2; ++i) Enter(i, GameMode::PvP);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Controller(0).Players.size() == 2; }));
  const std::string first = Text(0, "ScoreList/List/Row0/Name");
  const std::string second = Text(0, "ScoreList/List/Row1/Name");
  EXPECT_NE(first, second);
  // Two players fill two rows; the next row must stay hidden.
  EXPECT_FALSE(engine::UiDriver(game().World(0)).IsVisible(std::string(WINDOW) + "ScoreList/List/Row2"));
  // The character of the second row is credited with a kill on its own client, which sends its
  // counters: every client sorts it first.
  const size_t scorer = Our(0)->playerInfo.name == second ? 0 : 1;
  // The score and the frag are raised by separate calls, and the row's Score column shows the
  // reward given here.
  Our(scorer)->AddScore(GameController::KillScoreReward);
  Our(scorer)->HandleMakeKill();
  // Time for the counters to reach client 0 when the scorer is client 1.
  game().sim.RunFor(0.5);
  EXPECT_EQ(Text(0, "ScoreList/List/Row0/Name"), second);
  EXPECT_EQ(Text(0, "ScoreList/List/Row0/Score"), "10");
  EXPECT_EQ(Text(0, "ScoreList/List/Row1/Name"), first);
}

// Tries the kick twice, first from a client without the right to it and then from the master. The
// victim must still be in the room after the first attempt, or the second would prove nothing.
TEST_F(MatchWindow, OnlyTheMasterClientKicksAndItsKickRemovesThePlayer) {
  Open(3);
  for (size_t i = 0; i < 3; ++i) Enter(i, GameMode::PvP);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Controller(0).Players.size() == 3; }));
  // The rest of the test relies on client 0, the first to enter, being the master.
  ASSERT_TRUE(game().Client(0).IsMasterClient());
  const std::string pause = std::string(WINDOW) + "PausePanel/";
  const std::string kick = std::string(WINDOW) + "KickOutWindow/";
  // The view id names the character to be removed in the "KickPlayer" call.
  const int victim = Our(2)->ViewId();

  // Client 1 is not the master: no kick button, and its own "KickPlayer" changes nothing.
  hud::GameWindow::instance(game().World(1))->OnPause();
  // One step lets the opened pause window take effect before its buttons are looked at.
  game().sim.Step();
  engine::UiDriver second(game().World(1));
  EXPECT_FALSE(second.IsVisible(pause + "KickButton"));
  // Click reports false for a button that is not visible, so the kick window cannot be opened this
  // way.
  EXPECT_FALSE(second.Click(pause + "KickButton"));
  EXPECT_FALSE(second.IsVisible(kick + "Window"));
  // Goes round the interface and sends the call straight from client 1 to everyone, so the hidden
  // button is not what stops this kick.
  game()
      .World(1)
      .Find(std::string(WINDOW) + "KickOutWindow")
      ->GetComponent<service::NetViewComponent>()
      ->RPC("KickPlayer", core::RpcTarget::All, victim);
  // Long enough for a kick to show: further down, the master's brings the alert within 0.5
  // seconds.
  game().sim.RunFor(2);
  EXPECT_FALSE(engine::UiDriver(game().World(2)).IsVisible(kick + "KickedAlert"));
  EXPECT_TRUE(game().Client(2).InRoom());

  // The master opens the window from its pause window and clicks client 2's row.
  hud::GameWindow::instance(game().World(0))->OnPause();
  game().sim.Step();
  engine::UiDriver master(game().World(0));
  ASSERT_TRUE(master.Click(pause + "KickButton"));
  // The order of the list is not assumed; the victim's row is found by name, and the assertion
  // after the loop stops the test if it is not listed.
  std::string row;
  for (const char* candidate : {"Row0", "Row1"}) {
    if (master.TextOf(kick + "Window/List/" + candidate + "/Name") == Our(2)->playerInfo.name)
      row = candidate;
  }
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(master.TextOf(kick + "Window/List/Row0/Index"), "1");
  // Three players but two rows: the list holds the players other than the master.
  EXPECT_FALSE(master.IsVisible(kick + "Window/List/Row2"));
  ASSERT_TRUE(master.Click(kick + "Window/List/" + row));
  // The alert comes first and the victim leaves the room afterwards, so the alert has to be
  // checked before waiting for the departure.
  game().sim.RunFor(0.5);
  EXPECT_TRUE(engine::UiDriver(game().World(2)).IsVisible(kick + "KickedAlert"));
  ASSERT_TRUE(game().sim.RunUntil([&] { return !game().Client(2).InRoom(); }, 3));
  ASSERT_TRUE(game().sim.RunUntil([&] { return Controller(0).Players.size() == 2; }, 3));
  EXPECT_EQ(game().World(2).sceneName(), "MainMenu");
  EXPECT_TRUE(game().Client(1).InRoom());
}

// Compares the counters with the weapon manager's own values instead of fixed numbers, so a change
// of starting ammo or stock does not break the test.
TEST_F(MatchWindow, TheCountersShowTheLocalWeaponsAmmoAndTheGrenadeStocks) {
  Open(1);
  Enter(0, GameMode::PvP);
  game().sim.RunFor(0.5);
  auto* manager = Our(0)->GetComponent<weapons::PlayerWeaponManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->CurrentWeapon, nullptr);
  EXPECT_EQ(Text(0, "MainUI/Ammo/Count"), std::to_string(manager->CurrentWeapon->ammo()));
  EXPECT_EQ(Text(0, "MainUI/Grenades/Hand/Count"), std::to_string(manager->grenadesCount));
  engine::UiDriver ui(game().World(0));
  const std::string grenades = std::string(WINDOW) + "MainUI/Grenades/";
  // The hand grenade's counter is shown exactly when the stock is not 0.
  EXPECT_EQ(ui.IsVisible(grenades + "Hand"), manager->grenadesCount != 0);
  // Starting from 0 makes the 2 grenades found below the whole stock, so the text must be "2".
  manager->smokeGrenadesCount = 0;
  ASSERT_TRUE(manager->FindedGrenade(2, core::BulletType::SmokeGrenade));
  EXPECT_TRUE(ui.IsVisible(grenades + "Smoke"));
  EXPECT_EQ(Text(0, "MainUI/Grenades/Smoke/Count"), "2");
  EXPECT_EQ(ui.IsVisible(std::string(WINDOW) + "MainUI/Crosshair"), manager->CurrentWeapon->showCrosshair);
}

// Ends the period by hand once per case, with the scores set just before. The client plays on team
// A, so a win of A is its victory.
TEST_F(MatchWindow, TheTeamFightTableNamesTheWinnerAndKeepsItThroughAPeriodWithoutScores) {
  Open(1, "220");
  // Enter does not fit here: it waits for a character, and in this mode a team has to be chosen
  // first.
  ASSERT_TRUE(game().QuickPlay(0, GameMode::TeamFight));
  game().sim.RunFor(1);
  ASSERT_TRUE(
      engine::UiDriver(game().World(0)).Click(std::string(WINDOW) + "TeamSelectionPanel/TeamAButton"));
  ASSERT_TRUE(game().sim.RunUntil([&] { return Controller(0).Players.size() == 1; }, 5));
  struct Case {
    int teamA, teamB, frags;
    const char* winner;
    bool victory;
    const char* coins;  // ceiling(frags / frags x 1 x 5), at least 1, and 1 more for a victory
  };
  // The order of the cases matters, because a case without scores shows the winner left by the one
  // before. With 3 frags the reward is ceiling(3 / 3 x 1 x 5) = 5, plus 1 for the victory = 6. A 0
  // to 0 right after it still counts as team A's win and gives 6 again.
  const Case cases[] = {
      {0, 0, 0, "", false, "1"},             // nobody has won yet
      {3, 3, 0, "Team B wins", false, "1"},  // a tie goes to team B
      {0, 0, 0, "Team B wins", false, "1"},  // nobody scored: the last winner stays
      {5, 2, 3, "Team A wins", true, "6"},
      {0, 0, 3, "Team A wins", true, "6"},
  };
  hud::GameWindow* window = hud::GameWindow::instance(game().World(0));
  engine::UiDriver ui(game().World(0));
  const std::string table = std::string(WINDOW) + "TeamFightFinalTable/";
  for (const Case& c : cases) {
    Controller(0).teamScores = {c.teamA, c.teamB};
    Our(0)->fragsCount = c.frags;
    window->OnMatchFinished();
    EXPECT_EQ(ui.TextOf(table + "Winner"), c.winner) << c.teamA << ":" << c.teamB;
    EXPECT_EQ(ui.IsVisible(table + "Victory"), c.victory) << c.teamA << ":" << c.teamB;
    EXPECT_EQ(ui.IsVisible(table + "Defeat"), !c.victory) << c.teamA << ":" << c.teamB;
    // Reads the amount the table shows, not the player's balance.
    EXPECT_EQ(ui.TextOf(table + "Coins"), c.coins) << c.teamA << ":" << c.teamB;
    EXPECT_EQ(ui.TextOf(table + "TeamAScore"), std::to_string(c.teamA));
    EXPECT_EQ(ui.TextOf(table + "TeamAList/Row0/Name"), Our(0)->playerInfo.name);
    window->OnContinurGame();
  }
}

// Works like the team fight test, but from team B's side: a tie goes to B and therefore counts as
// a victory here.
TEST_F(MatchWindow, TheCaptureFlagTableRewardsTheTeamWithMoreCaptures) {
  Open(1, "220");
  ASSERT_TRUE(game().QuickPlay(0, GameMode::CaptureFlag));
  game().sim.RunFor(1);
  ASSERT_TRUE(
      engine::UiDriver(game().World(0)).Click(std::string(WINDOW) + "TeamSelectionPanel/TeamBButton"));
  ASSERT_TRUE(game().sim.RunUntil([&] { return Controller(0).Players.size() == 1; }, 5));
  struct Case {
    int teamA, teamB;
    bool victory;
    const char* coins;
    const char* exp;
  };
  // Each case without captures depends on the winner before it, so keep the order. In these cases
  // a defeat gives 3 coins and a victory 7, and experience is twice the coins.
  const Case cases[] = {
      {0, 0, false, "3", "6"},                           // nobody has won yet
      {1, 2, true, "7", "14"}, {0, 0, true, "7", "14"},  // no captures: the last winner stays
      {1, 1, true, "7", "14"},                           // a tie goes to team B
      {3, 1, false, "3", "6"},
  };
  hud::GameWindow* window = hud::GameWindow::instance(game().World(0));
  engine::UiDriver ui(game().World(0));
  const std::string table = std::string(WINDOW) + "CaptureFlagFinalTable/";
  // The map's capture counter, as its owner's captures would have left it.
  const auto managers = game().World(0).FindObjectsOfType<match::CaptureFlagModeManager>();
  // The loop writes to the first manager found, so there must be exactly one.
  ASSERT_EQ(managers.size(), 1u);
  for (const Case& c : cases) {
    // Sets the window's own count; the two lines after it set the same scores on the map's
    // manager, so both agree before the period ends.
    window->UpdateCaptuedFlagsCount(c.teamA, c.teamB);
    managers.front()->teamAScore = c.teamA;
    managers.front()->teamBScore = c.teamB;
    // This line always puts team A first, unlike the table. For 1 and 2 it reads "1 : 2", while
    // the table shows 2 as our flags and 1 as theirs.
    EXPECT_EQ(ui.TextOf(std::string(WINDOW) + "Frags"),
              std::to_string(c.teamA) + " : " + std::to_string(c.teamB));
    window->OnMatchFinished();
    // Our team (B) first.
    EXPECT_EQ(ui.TextOf(table + "OurFlags"), std::to_string(c.teamB)) << c.teamA << ":" << c.teamB;
    EXPECT_EQ(ui.TextOf(table + "TheirFlags"), std::to_string(c.teamA)) << c.teamA << ":" << c.teamB;
    EXPECT_EQ(ui.IsVisible(table + "Victory"), c.victory) << c.teamA << ":" << c.teamB;
    EXPECT_EQ(ui.TextOf(table + "Coins"), c.coins) << c.teamA << ":" << c.teamB;
    EXPECT_EQ(ui.TextOf(table + "Exp"), c.exp) << c.teamA << ":" << c.teamB;
    EXPECT_EQ(ui.TextOf(std::string(WINDOW) + "Frags"), "0 : 0") << "the next period counts from 0";
    window->OnContinurGame();
  }
}

// Goes through the connection calls one by one instead of QuickPlay, since the test needs a room
// of exactly four places: two per team, so that two characters fill team A.
TEST_F(MatchWindow, TheOpenTeamChoiceListsTheCharactersThatArriveLater) {
  Open(3, "220");
  for (size_t i = 0; i < 3; ++i) {
    net::MultiplayerController::gameType(game().World(i)) = GameMode::TeamFight;
    game().Connection(i).ConnectToService();
  }
  // The three clients must be in the lobby before the room is created or joined.
  ASSERT_TRUE(game().sim.RunUntil([&] {
    for (size_t i = 0; i < 3; ++i) {
      if (game().Client(i).State() != service::ClientState::InLobby) return false;
    }
    return true;
  }));
  game().Connection(0).CreateRoom("Four", 4, "");
  ASSERT_TRUE(game().InMatchScene(0));
  // These two join by name, after client 0 has created the room and reached its match scene.
  for (size_t i : {1u, 2u}) {
    game().Connection(i).JoinRandomRoomWithThisName("Four");
    ASSERT_TRUE(game().InMatchScene(i));
  }
  game().sim.RunFor(1);  // every panel has listed the teams: nobody has one yet
  const std::string panel = std::string(WINDOW) + "TeamSelectionPanel/";
  ASSERT_TRUE(engine::UiDriver(game().World(0)).Click(panel + "TeamAButton"));
  ASSERT_TRUE(engine::UiDriver(game().World(1)).Click(panel + "TeamAButton"));
  // Waits on client 2's own list of players, as its panel is the one under test.
  ASSERT_TRUE(
      game().sim.RunUntil([&] { return GameController::instance(game().World(2))->Players.size() == 2; }));
  // One more step, so that the panel can list the characters that have just arrived.
  game().sim.Step();
  // Client 2 still chooses: both characters are listed under team A, which is now full.
  engine::UiDriver ui(game().World(2));
  EXPECT_TRUE(ui.IsVisible(panel + "TeamAList/Row1"));
  EXPECT_FALSE(ui.IsVisible(panel + "TeamBList/Row0"));
  // A full team shows its notice in place of the join button, while team B can still be chosen.
  EXPECT_TRUE(ui.IsVisible(panel + "TeamAFull"));
  EXPECT_FALSE(ui.IsVisible(panel + "TeamAButton"));
  EXPECT_TRUE(ui.IsVisible(panel + "TeamBButton"));
}

// The character is paused while the table is up. The button must bring it back without starting
// another period.
TEST_F(MatchWindow, PlayAgainFromTheTableBringsTheCharacterBackIntoTheRunningPeriod) {
  Open(1);
  Enter(0, GameMode::PvP);
  ToPeriodEnd(0);
  game().sim.RunFor(1);
  ASSERT_TRUE(Our(0)->isPaused);
  // Only 1.2 seconds pass between the period's end and the last checks, well inside the next 4, so
  // an unchanged index means the same period is still running.
  const int period = Controller(0).prevMatchIndex;
  engine::UiDriver ui(game().World(0));
  EXPECT_TRUE(ui.Click(std::string(WINDOW) + "DmFinalTable/PlayAgainButton"));
  game().sim.RunFor(0.2);
  EXPECT_FALSE(Our(0)->isPaused);
  const engine::Transform* hidden = Controller(0).HiddenPoint();
  ASSERT_NE(hidden, nullptr);
  // A distance of more than 5 from the hidden point shows that the character was really moved back
  // and not just unpaused.
  EXPECT_GT((Our(0)->transform().position() - hidden->position()).Magnitude(), 5.0f);
  EXPECT_EQ(Controller(0).prevMatchIndex, period);
  EXPECT_TRUE(ui.IsVisible(std::string(WINDOW) + "MainUI"));
  EXPECT_FALSE(ui.IsVisible(std::string(WINDOW) + "DmFinalTable"));
}

// The end of a period is a match end for the advertising schedule: its table asks for an interstitial,
// which comes once the pause since the last video is over.
TEST_F(MatchWindow, ThePeriodsTableAsksForAnInterstitial) {
  Open(1);
  Enter(0, GameMode::PvP);
  // The cast to a reference throws if the world uses another ads service, so the test cannot go on
  // with the wrong one.
  auto& ads = dynamic_cast<data::LocalAdsService&>(data::AdsServiceWrapper::service(game().World(0)));
  // A short pause, so that it is over when the period's table asks for the video.
  data::AdsController::SetAdsPauseTime(1, game().World(0));
  ToPeriodEnd(0);
  game().sim.RunFor(0.5);
  EXPECT_EQ(ads.shown(), 1);
  EXPECT_TRUE(engine::UiDriver(game().World(0)).IsVisible("AdPlaceholder"));
}

// Clicks each team's button both shortly before the countdown reaches 0 and after it has passed.
// Using both buttons matters: a team picked automatically could match one of them by chance, but
// not both.
TEST_F(MatchWindow, AJoinButtonClickedInTheLastSecondsJoinsThatTeam) {
  struct Case {
    float clickAt;  // seconds left on the countdown
    const char* button;
    TeamID team;
  };
  for (const Case& c :
       {Case{1.5f, "TeamAButton", TeamID::TeamA}, Case{1.5f, "TeamBButton", TeamID::TeamB},
        Case{-1.0f, "TeamAButton", TeamID::TeamA}, Case{-1.0f, "TeamBButton", TeamID::TeamB}}) {
    // A new game for each case; the panel pointer below belongs to this one and must not outlive
    // the case.
    Open(1);
    ASSERT_TRUE(game().QuickPlay(0, GameMode::TeamFight));
    const std::string panelPath = std::string(WINDOW) + "TeamSelectionPanel";
    auto* panel = game().World(0).Find(panelPath)->GetComponent<hud::TeamSelectionPanel>();
    // The counter runs downwards and goes below 0, which is why -1 can be waited for.
    ASSERT_TRUE(game().sim.RunUntil([&] { return panel->timeCounter < c.clickAt; }, 15));
    EXPECT_TRUE(engine::UiDriver(game().World(0)).Click(panelPath + "/" + c.button)) << c.clickAt;
    // The character takes its team from its spawn data when it announces itself.
    ASSERT_TRUE(game().sim.RunUntil([&] { return Controller(0).Players.size() == 1; }, 5));
    EXPECT_EQ(Our(0)->myTeam, c.team) << c.clickAt << " " << c.button;
  }
}

}  // namespace
}  // namespace hudtest
