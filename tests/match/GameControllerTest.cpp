/*
 * Runs whole matches between simulated clients and checks what GameController does in each world:
 * spawning and listing characters, team choice, the period clock, team scores, kill credit, battle
 * royale and leaving. Open builds the simulation, and Enter quick-plays a client into the match
 * and waits until the clients that are in agree on the players. The tests then act on one client's
 * controller, run the simulation and read the others. Clients have to enter in index order, and
 * client 0, the first one in, acts as the master.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hud/TeamSelectionPanel.h"
#include "match/GameController.h"
#include "net/GameSim.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace matchtest {
namespace {

using character::CharacterMotor;
using core::GameMode;
using core::TeamID;
using match::GameController;
using net::MultiplayerController;

// No slash at the end, unlike a folder prefix: the panel itself is looked up by this path too.
constexpr const char* PANEL = "MatchSystems/GameWindow/TeamSelectionPanel";

// Clients of the game in the simulated room that quick-play into one match.
class Match : public ::testing::Test {
 protected:
  // The settings go to every simulation that Open makes. Derived fixtures use them to shorten the
  // periods.
  explicit Match(std::map<std::string, std::string> settings = {}) : settings_(std::move(settings)) {}

  // May be called again within a test for a fresh match; that destroys the old simulation, so no
  // character or controller pointer may be kept across it. Tests that cover minutes of play pass a
  // frame of 0.05, which takes a third of the steps of the default 1/60.
  void Open(size_t clients, double frameTime = 1.0 / 60) {
    game_ = std::make_unique<nettest::GameSim>(clients, settings_, frameTime);
  }
  nettest::GameSim& game() { return *game_; }
  GameController& Controller(size_t i) { return *GameController::instance(game().World(i)); }
  // Null until client i has both a match scene and a character, and null again after it has left,
  // so it is fit for polling.
  CharacterMotor* Our(size_t i) {
    GameController* controller = GameController::instance(game().World(i));
    return controller ? controller->OurPlayer.Get() : nullptr;
  }
  // Quick play, then the clock and the local character (which has announced itself everywhere).
  void Enter(size_t i, GameMode mode) {
    ASSERT_TRUE(game().QuickPlay(i, mode));
    ASSERT_TRUE(game().sim.RunUntil([&] { return Our(i) && Controller(i).isJoinedRoom; }, 20));
    const size_t present = game().Client(i).Players().size();
    ASSERT_TRUE(game().sim.RunUntil([&] {
      // Only clients up to i are looked at, which is why they have to enter in order. One that has
      // gone back to the menu has no controller and is skipped. When client 2 enters a full match,
      // present is 3 and all three controllers must list three players.
      for (size_t j = 0; j <= i; ++j) {
        if (GameController::instance(game().World(j)) && Controller(j).Players.size() < present) return false;
      }
      return true;
    }));
  }
  // Client i's copy of client j's character.
  CharacterMotor* CopyOf(size_t i, size_t j) {
    // The id is shared by all copies of one character, while the objects belong to separate
    // worlds. Client j must still have its character.
    const int viewId = Our(j)->ViewId();
    for (auto* player : Controller(i).AllPlayers()) {
      if (player->ViewId() == viewId) return player;
    }
    return nullptr;
  }

 private:
  std::map<std::string, std::string> settings_;
  std::unique_ptr<nettest::GameSim> game_;
};

TEST_F(Match, EveryClientSeesEveryCharacterOnceAndItsOwnTwice) {
  Open(3);
  for (size_t i = 0; i < 3; ++i) Enter(i, GameMode::PvP);
  for (size_t i = 0; i < 3; ++i) {
    GameController& controller = Controller(i);
    EXPECT_EQ(controller.Players.size(), 3u) << "client " << i;
    // AllPlayers lists the local character a second time: with three clients it has four entries,
    // two of them the client's own. AllPlayersNotDublicated has three. Code that counts or sums
    // over players must pick the right list.
    const auto all = controller.AllPlayers();
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(std::count(all.begin(), all.end(), Our(i)), 2);
    const auto unique = controller.AllPlayersNotDublicated();
    EXPECT_EQ(unique.size(), 3u);
    EXPECT_EQ(std::count(unique.begin(), unique.end(), Our(i)), 1);
    for (size_t j = 0; j < 3; ++j) {
      CharacterMotor* copy = CopyOf(i, j);
      ASSERT_NE(copy, nullptr) << "client " << i << " sees no character of client " << j;
      // Five bytes travel with the spawn. The first is the team, so it is zero here, where nobody
      // has one.
      EXPECT_EQ(copy->netView()->SpawnData(), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
      EXPECT_EQ(copy->myTeam, TeamID::None);
      EXPECT_EQ(copy->playerInfo.name, game().Client(j).Nickname());
    }
  }
  EXPECT_EQ(game().Connection(0).playerSelectedTeamID, TeamID::None);
  EXPECT_FALSE(game().World(0).Find("MatchSystems/GameWindow/ConnectionPanel")->activeSelf());
}

TEST_F(Match, OurPlayerCreatedIsRaisedOnceForTheLocalCharacter) {
  Open(1);
  std::vector<CharacterMotor*> created;
  // Subscribed before Enter, because the character is created during it and the event would be
  // missed afterwards.
  auto listening = GameController::OurPlayerCreated(game().World(0)).Subscribe([&](CharacterMotor& c) {
    created.push_back(&c);
  });
  Enter(0, GameMode::PvP);
  // A second call must neither spawn another character nor raise the event again.
  Controller(0).OnCompletlyConnected();
  game().sim.RunFor(0.5);
  EXPECT_EQ(created, std::vector<CharacterMotor*>{Our(0)});
  EXPECT_EQ(game().World(0).FindObjectsOfType<CharacterMotor>().size(), 1u);
}

TEST_F(Match, TheTeamChoiceBalancesTheTeamsWithinTheirCapacity) {
  Open(3);
  // A room of 4: two per team.
  for (size_t i = 0; i < 3; ++i) {
    MultiplayerController::gameType(game().World(i)) = GameMode::TeamFight;
    game().Connection(i).ConnectToService();
  }
  ASSERT_TRUE(game().sim.RunUntil([&] {
    return game().Client(0).State() == service::ClientState::InLobby &&
           game().Client(1).State() == service::ClientState::InLobby &&
           game().Client(2).State() == service::ClientState::InLobby;
  }));
  game().Connection(0).CreateRoom("Four", 4, "");
  ASSERT_TRUE(game().InMatchScene(0));
  // The room must exist before the others can find it by name, so they join only after its creator
  // has reached the match scene.
  for (size_t i : {1u, 2u}) {
    game().Connection(i).JoinRandomRoomWithThisName("Four");
    ASSERT_TRUE(game().InMatchScene(i));
  }
  game().sim.RunFor(1);  // every panel has listed the teams (nobody has one yet)
  for (size_t i : {0u, 1u}) {
    EXPECT_TRUE(engine::UiDriver(game().World(i)).Click(std::string(PANEL) + "/TeamAButton"));
  }
  // Client 2 makes no choice yet, but it must already know both members of team A before its panel
  // can count them.
  ASSERT_TRUE(game().sim.RunUntil([&] { return Our(0) && Our(1) && Controller(2).Players.size() == 2; }, 5));

  // Client 2 opens the panel again: team A is full.
  auto* panel = game().World(2).Find(PANEL)->GetComponent<hud::TeamSelectionPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject().activeSelf());
  panel->Show();
  game().sim.RunFor(1);
  engine::UiDriver ui(game().World(2));
  EXPECT_TRUE(ui.IsVisible(std::string(PANEL) + "/TeamAFull"));
  EXPECT_FALSE(ui.IsVisible(std::string(PANEL) + "/TeamBFull"));
  EXPECT_FALSE(ui.IsVisible(std::string(PANEL) + "/TeamAButton"));
  EXPECT_TRUE(ui.IsVisible(std::string(PANEL) + "/TeamBButton"));
  EXPECT_EQ(panel->teamA_count, 2);
  EXPECT_EQ(panel->teamB_count, 0);
  // Rows count from 0, so Row1 is the second member of team A.
  EXPECT_EQ(ui.TextOf(std::string(PANEL) + "/TeamAList/Row1/Name"), game().Client(1).Nickname());

  // The countdown runs out and joins the smaller team.
  ASSERT_TRUE(game().sim.RunUntil([&] { return Our(2) != nullptr; }, 15));
  // Team A has its two members and team B none, so the automatic choice can only be team B.
  EXPECT_EQ(game().Connection(2).playerSelectedTeamID, TeamID::TeamB);
  EXPECT_EQ(ui.TextOf(std::string(PANEL) + "/Timer"), "Joining random...");
  // The team has to reach the other clients' copies as well as the chooser's own settings.
  ASSERT_TRUE(game().sim.RunUntil([&] { return CopyOf(0, 2) && CopyOf(0, 2)->myTeam == TeamID::TeamB; }));
  EXPECT_EQ(Our(0)->netView()->SpawnData()[0], static_cast<uint8_t>(TeamID::TeamA));
}

TEST_F(Match, TheCountdownShowsTwoDigitSeconds) {
  Open(1);
  MultiplayerController::gameType(game().World(0)) = GameMode::TeamFight;
  ASSERT_TRUE(game().QuickPlay(0, GameMode::TeamFight));
  auto* panel = game().World(0).Find(PANEL)->GetComponent<hud::TeamSelectionPanel>();
  engine::UiDriver ui(game().World(0));
  // Stops at the first frame below 8.5, where the timer must read "08" with its leading zero. Just
  // under 0.5 it reads "00".
  game().sim.RunUntil([&] { return panel->timeCounter < 8.5f; });
  EXPECT_EQ(ui.TextOf(std::string(PANEL) + "/Timer"), "08");
  game().sim.RunUntil([&] { return panel->timeCounter < 0.5f; });
  EXPECT_EQ(ui.TextOf(std::string(PANEL) + "/Timer"), "00");
  // The counter runs on below zero. At -1 the loading sign is up but no team has been picked yet;
  // the choice follows within the next half second and closes the panel. Code that reads the team
  // must therefore cope with None after the countdown has ended.
  game().sim.RunUntil([&] { return panel->timeCounter < -1.0f; });
  EXPECT_TRUE(ui.IsVisible(std::string(PANEL) + "/Loading"));
  EXPECT_EQ(game().Connection(0).playerSelectedTeamID, TeamID::None);
  game().sim.RunFor(0.5);
  EXPECT_NE(game().Connection(0).playerSelectedTeamID, TeamID::None);
  EXPECT_FALSE(ui.IsVisible(PANEL));
}

// Counts the match events of one world.
struct MatchEvents {
  // The callbacks hold `this`, so an object must stay at its address once it is built. A vector of
  // these needs its room reserved beforehand.
  explicit MatchEvents(engine::World& world)
      : finished(GameController::MatchFinidhed(world).Subscribe([this, &world] {
          ++periodsEnded;
          endedAt.push_back(world.time().time);
        })),
        continued(GameController::ContinueMatch(world).Subscribe([this] { ++continues; })),
        royale(GameController::BattleRoyaleFinished(world).Subscribe(
            [this](const std::string& name) { winners.push_back(name); })) {}

  int periodsEnded = 0;
  int continues = 0;
  std::vector<double> endedAt;
  std::vector<std::string> winners;
  // Declared after the counters and lists that the callbacks write to: members are built in this
  // order and destroyed in reverse, so the subscriptions end while those still exist.
  core::Subscription finished, continued, royale;
};

TEST_F(Match, AClientThatEntersHundredSecondsIntoAPeriodShowsTheRestAndEndsItWithTheOthers) {
  Open(2, 0.05);
  Enter(0, GameMode::PvP);
  // The events belong to a world and not to a controller, so client 1's can be watched before it
  // has entered the match.
  MatchEvents first(game().World(0)), second(game().World(1));
  const double start = Controller(0).gameStartTime;
  ASSERT_TRUE(game().sim.RunUntil([&] { return game().Client(0).Time() >= start + 100; }, 120));
  ASSERT_TRUE(game().QuickPlay(1, GameMode::PvP));
  ASSERT_TRUE(game().sim.RunUntil([&] { return Controller(1).isJoinedRoom; }));
  game().sim.Step();
  EXPECT_NEAR(Controller(1).gameStartTime, start, 1e-9);
  // A period lasts 220 seconds and 100 have passed, which leaves 120. The tolerance of 1 covers
  // the time client 1 needs to get in.
  EXPECT_NEAR(Controller(1).TimeUntilTheEndOfLevel, 120, 1);
  EXPECT_NEAR(Controller(1).TimeUntilTheEndOfLevel, Controller(0).TimeUntilTheEndOfLevel, 0.2);
  // Still the first period for the newcomer: entering late must not count as a change of period,
  // and so must not raise an ending.
  EXPECT_EQ(Controller(1).prevMatchIndex, 0);
  EXPECT_EQ(second.periodsEnded, 0);

  ASSERT_TRUE(game().sim.RunUntil([&] { return first.periodsEnded == 1 && second.periodsEnded == 1; }, 130));
  EXPECT_NEAR(first.endedAt[0], second.endedAt[0], 0.2);
  // The master's clock at the end: 100 seconds before client 1 came and 120 after. The tolerance
  // of 0.2 is four frames of 0.05.
  EXPECT_NEAR(game().Client(0).Time() - start, 220, 0.2);
  EXPECT_TRUE(Our(0)->isPaused);
  EXPECT_TRUE(Our(1)->isPaused);
  EXPECT_TRUE(game().World(1).Find("MatchSystems/GameWindow/DmFinalTable")->activeSelf());
  // The table lists both players.
  engine::UiDriver ui(game().World(1));
  const std::string rows = "MatchSystems/GameWindow/DmFinalTable/PlayersList/";
  // rfind with position 0 only tests whether the text starts with the name, so the cell may hold
  // more after it.
  EXPECT_EQ(ui.TextOf(rows + "Row0/Name").rfind(game().Client(0).Nickname(), 0), 0u);
  EXPECT_EQ(ui.TextOf(rows + "Row1/Name").rfind(game().Client(1).Nickname(), 0), 0u);
  EXPECT_FALSE(ui.IsVisible(rows + "Row2"));
}

struct PeriodCase {
  GameMode mode;
  bool ends;
  const char* table;  // shown at the end, or null
};

class Periods : public Match, public ::testing::WithParamInterface<PeriodCase> {
 protected:
  // Four-second periods, so that several of them pass within a short test.
  Periods() : Match({{"match.levelDuration", "4"}}) {}
};

TEST_P(Periods, EndByTheClockInTheTimedModesOnly) {
  const PeriodCase c = GetParam();
  Open(1, 0.05);
  Enter(0, c.mode);
  MatchEvents events(game().World(0));
  GameController& controller = Controller(0);
  const int startIndex = controller.matchIndex;
  // Long enough for two ends at four seconds a period, with 0.2 seconds to spare for the last one
  // to be handled.
  game().sim.RunFor(8.2);
  EXPECT_EQ(events.periodsEnded, c.ends ? 2 : 0);
  EXPECT_EQ(Our(0)->isPaused, c.ends);
  // Zombie survival has no clock at all: the index stays at -1 and no time is left. Sandbox goes
  // through the other branch: its index moves on by two like in the timed modes and time remains,
  // but no ending is raised and nobody is paused.
  if (c.mode == GameMode::ZombieSurvival) {
    EXPECT_EQ(controller.matchIndex, -1);
    EXPECT_EQ(controller.TimeUntilTheEndOfLevel, 0);
  } else {
    EXPECT_EQ(controller.prevMatchIndex, startIndex + 2);
    EXPECT_GT(controller.TimeUntilTheEndOfLevel, 0);
  }
  for (const char* table : {"DmFinalTable", "TeamFightFinalTable", "CaptureFlagFinalTable"}) {
    const bool shown = game().World(0).Find(std::string("MatchSystems/GameWindow/") + table)->activeSelf();
    // A null table expects all three to be hidden; otherwise just the mode's own table may show.
    EXPECT_EQ(shown, c.table && std::string(c.table) == table) << table;
  }
  EXPECT_EQ(game().World(0).Find("MatchSystems/GameWindow/MainUI")->activeSelf(), !c.ends);
}

INSTANTIATE_TEST_SUITE_P(Modes, Periods,
                         ::testing::Values(PeriodCase{GameMode::PvP, true, "DmFinalTable"},
                                           PeriodCase{GameMode::TeamFight, true, "TeamFightFinalTable"},
                                           PeriodCase{GameMode::CaptureFlag, true, "CaptureFlagFinalTable"},
                                           PeriodCase{GameMode::Sandbox, false, nullptr},
                                           PeriodCase{GameMode::ZombieSurvival, false, nullptr}));

class ShortPeriods : public Match {
 protected:
  ShortPeriods() : Match({{"match.levelDuration", "4"}}) {}
};

TEST_F(ShortPeriods, WithoutAStartTimeTheClockDoesNotRun) {
  // The empty case leaves the start time out of the room's properties, and the other one gives a
  // text that is not a number. Both must leave the clock standing.
  for (const char* start : {"", "soon"}) {
    Open(2, 0.05);
    // The room's creator has no connection layer to take it into the match scene, so no master ever
    // enters it.
    game().World(0).Destroy(*game().World(0).Find("MultiplayerController"));
    // The room is created by hand through the service, so the test decides which properties it
    // carries.
    ASSERT_TRUE(game().sim.Connect(0));
    service::RoomOptions options;
    options.properties.Set("md", uint8_t{0});
    options.properties.Set("mp", uint8_t{0});
    options.properties.Set("ps", std::string());
    if (*start) options.properties.Set("st", std::string(start));
    ASSERT_TRUE(game().sim.CreateRoom(0, "NoClock", options));
    ASSERT_TRUE(game().QuickPlay(1, GameMode::PvP));
    // Makes sure that quick play landed in the prepared room and did not open one of its own,
    // which would have a valid start time.
    ASSERT_EQ(game().Client(1).CurrentRoom()->name, "NoClock");
    MatchEvents events(game().World(1));
    // Two periods of four seconds would have ended in this time if the clock were running.
    game().sim.RunFor(10);
    EXPECT_FALSE(Controller(1).isJoinedRoom) << start;
    EXPECT_EQ(Controller(1).TimeUntilTheEndOfLevel, 0) << start;
    EXPECT_EQ(events.periodsEnded, 0) << start;
    // The character does not depend on the clock: it is spawned even though isJoinedRoom stays
    // false.
    EXPECT_NE(Our(1), nullptr) << start;
  }
}

TEST_F(ShortPeriods, PlayingAgainReturnsToTheRunningPeriod) {
  Open(1, 0.05);
  Enter(0, GameMode::PvP);
  MatchEvents events(game().World(0));
  ASSERT_TRUE(game().sim.RunUntil([&] { return events.periodsEnded == 1; }, 5));
  // Set after the period has ended, so that the zero below must come from the reset and not from a
  // count that never changed.
  Our(0)->playerInfo.score = 30;
  Our(0)->fragsCount = 3;
  game().sim.RunFor(1);  // the period-end routine resets the character after 0.82 s
  EXPECT_EQ(Our(0)->fragsCount, 0);
  // The reset alone does not resume play; the character stays paused until the player asks to go
  // on.
  EXPECT_TRUE(Our(0)->isPaused);
  Controller(0).OnClickPlayAgain();
  EXPECT_EQ(events.continues, 1);
  EXPECT_FALSE(Our(0)->isPaused);
  EXPECT_TRUE(game().World(0).Find("MatchSystems/GameWindow/MainUI")->activeSelf());
  EXPECT_FALSE(game().World(0).Find("MatchSystems/GameWindow/DmFinalTable")->activeSelf());
}

TEST_F(ShortPeriods, TheTeamScoresGoBackToZeroAfterATeamFightPeriod) {
  Open(2, 0.05);
  Enter(0, GameMode::TeamFight);
  Enter(1, GameMode::TeamFight);
  MatchEvents events(game().World(1));
  // Written by client 1, which is not the master: any client may send the scores. Only resetting
  // them is kept to the master.
  Controller(1).teamScores = {7, 9};
  Controller(1).SyncTeamScore();
  game().sim.RunFor(0.3);
  EXPECT_EQ(Controller(0).teamScores.TeamBScore, 9);
  ASSERT_TRUE(game().sim.RunUntil([&] { return events.periodsEnded == 1; }, 5));
  // Leaves time for the reset at the end of the period to run and to reach client 1.
  game().sim.RunFor(1.2);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Controller(i).teamScores.TeamAScore, 0) << i;
    EXPECT_EQ(Controller(i).teamScores.TeamBScore, 0) << i;
  }
}

TEST_F(Match, TheMasterWritesTheStartTimeAsDecimalText) {
  Open(1);
  Enter(0, GameMode::PvP);
  const service::Value* st = game().Client(0).CurrentRoom()->properties.Find("st");
  ASSERT_NE(st, nullptr);
  ASSERT_NE(st->As<std::string>(), nullptr);
  const std::string& text = *st->As<std::string>();
  // The number needs a decimal point whatever the locale, since a comma would cut the parsing
  // short on the other clients.
  EXPECT_EQ(text.find(','), std::string::npos);
  // Equal to double precision, so the text keeps enough digits for all clients to work out the
  // same period boundaries.
  EXPECT_DOUBLE_EQ(std::stod(text), Controller(0).gameStartTime);
  EXPECT_GT(Controller(0).gameStartTime, 0);
}

TEST_F(Match, TeamScoresTravelClampedToShorts) {
  Open(2);
  Enter(0, GameMode::TeamFight);
  Enter(1, GameMode::TeamFight);
  struct Case {
    match::TeamsScores sent, received;
  };
  // Values beyond 16 bits stop at the limit instead of wrapping round: 40000 arrives as 32767 and
  // -40000 as -32768. The last row shows that the limits themselves pass unchanged.
  const Case cases[] = {
      {{5, 7}, {5, 7}},
      {{40000, -40000}, {32767, -32768}},
      {{32767, -32768}, {32767, -32768}},
  };
  for (const Case& c : cases) {
    Controller(0).teamScores = c.sent;
    Controller(0).SyncTeamScore();
    game().sim.RunFor(0.3);
    // The sender is checked too. Its own 40000 must be replaced by the clamped value, or it would
    // disagree with the rest.
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(Controller(i).teamScores.TeamAScore, c.received.TeamAScore) << c.sent.TeamAScore;
      EXPECT_EQ(Controller(i).teamScores.TeamBScore, c.received.TeamBScore) << c.sent.TeamBScore;
    }
  }
  EXPECT_EQ(game().World(1).Find("MatchSystems/GameWindow/Frags")->GetComponent<engine::Text>()->text,
            "32767 : -32768");
}

TEST_F(Match, TwoClientsScoringAtOnceLeaveEveryClientWithTheSameLastScores) {
  Open(3);
  for (size_t i = 0; i < 3; ++i) Enter(i, GameMode::TeamFight);
  // Both calls come before any simulation step, so neither client knows of the other's points.
  // Client 0 sends 10 : 0 and client 1 sends 0 : 3.
  Controller(0).AddTeamScore(10, TeamID::TeamA);
  Controller(1).AddTeamScore(3, TeamID::TeamB);
  // Each scorer shows its own sum at once; the copies it sends come back to it in the room's order,
  // like everybody's.
  game().sim.RunFor(0.5);
  const match::TeamsScores last = Controller(2).teamScores;
  // Whole scores are sent and not increments, so the later message replaces the earlier one and 10
  // : 3 never comes about. Which one is last is left open; all clients just have to end with the
  // same.
  EXPECT_TRUE((last.TeamAScore == 10 && last.TeamBScore == 0) ||
              (last.TeamAScore == 0 && last.TeamBScore == 3));
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Controller(i).teamScores.TeamAScore, last.TeamAScore) << i;
    EXPECT_EQ(Controller(i).teamScores.TeamBScore, last.TeamBScore) << i;
  }
}

TEST_F(Match, TeamScoresCountInTeamFightForTeamsOnly) {
  struct Case {
    GameMode mode;
    TeamID team;
    match::TeamsScores after;
  };
  // Points for nobody's team are dropped, and so are points in a mode without team scores, even
  // when a team is named.
  const Case cases[] = {
      {GameMode::TeamFight, TeamID::TeamA, {4, 0}},
      {GameMode::TeamFight, TeamID::TeamB, {0, 4}},
      {GameMode::TeamFight, TeamID::None, {0, 0}},
      {GameMode::PvP, TeamID::TeamA, {0, 0}},
  };
  for (const Case& c : cases) {
    Open(1);
    Enter(0, c.mode);
    Controller(0).AddTeamScore(4, c.team);
    game().sim.RunFor(0.3);
    EXPECT_EQ(Controller(0).teamScores.TeamAScore, c.after.TeamAScore);
    EXPECT_EQ(Controller(0).teamScores.TeamBScore, c.after.TeamBScore);
  }
}

TEST_F(Match, OnlyTheMasterResetsTheTeamScores) {
  Open(2);
  Enter(0, GameMode::TeamFight);
  Enter(1, GameMode::TeamFight);
  Controller(0).teamScores = {5, 5};
  Controller(0).SyncTeamScore();
  game().sim.RunFor(0.3);
  // Client 1 is not the master, so its call must leave the 5 : 5 alone. The same call from client
  // 0 then clears it for everyone.
  Controller(1).ResetTeamScore();
  game().sim.RunFor(0.3);
  EXPECT_EQ(Controller(0).teamScores.TeamAScore, 5);
  Controller(0).ResetTeamScore();
  game().sim.RunFor(0.3);
  EXPECT_EQ(Controller(1).teamScores.TeamAScore, 0);
  EXPECT_EQ(Controller(1).teamScores.TeamBScore, 0);
}

TEST_F(Match, EachClientCreditsOnlyItsOwnPlayer) {
  struct Case {
    bool killedByZero;
    bool assistedByOne;
    int scoreZero, fragsZero, scoreOne, assistsOne;
  };
  // A kill is worth 10 points and one frag, an assist 3 points and one assist. In the second row
  // both are earned from the same death, by different players.
  const Case cases[] = {
      {true, false, 10, 1, 0, 0},
      {true, true, 10, 1, 3, 1},
      {false, true, 0, 0, 3, 1},
      {false, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Open(3);
    for (size_t i = 0; i < 3; ++i) Enter(i, GameMode::PvP);
    int kills = 0, assists = 0, ourDeaths = 0;
    // Each event is watched in the world of the client that should raise it: the killer's, the
    // helper's and the victim's.
    auto k = GameController::PlayerMakeKill(game().World(0)).Subscribe([&] { ++kills; });
    auto a = GameController::PlayerMakeKillAssist(game().World(1)).Subscribe([&] { ++assists; });
    auto d = GameController::OurPlayerKilled(game().World(2)).Subscribe([&] { ++ourDeaths; });
    // Client 2's character dies; every client reports it with the attackers it knows.
    for (size_t i = 0; i < 3; ++i) {
      CharacterMotor* victim = CopyOf(i, 2);
      victim->playerInfo.hitPoints = 0;
      // 0 stands for no killer, as in the cases where client 0 had no part in the death.
      victim->lastKillerId = c.killedByZero ? Our(0)->ViewId() : 0;
      victim->myDamagers.clear();
      // The killer is among the damagers as well, yet must not be paid for an assist on top:
      // client 0 ends with 10 points and not 13.
      if (c.killedByZero) victim->myDamagers.push_back(Our(0)->ViewId());
      if (c.assistedByOne) victim->myDamagers.push_back(Our(1)->ViewId());
      Controller(i).OnPlayerKilled(*victim);
    }
    // Each value is read from the player's own client, since that is the one that does the
    // crediting. No simulation step is needed in between.
    EXPECT_EQ(Our(0)->playerInfo.score, c.scoreZero);
    EXPECT_EQ(Our(0)->fragsCount, c.fragsZero);
    EXPECT_EQ(kills, c.fragsZero);
    EXPECT_EQ(Our(1)->playerInfo.score, c.scoreOne);
    EXPECT_EQ(Our(1)->playerInfo.killAssistsCount, c.assistsOne);
    EXPECT_EQ(assists, c.assistsOne);
    EXPECT_EQ(Our(2)->playerInfo.deathCount, 1);
    EXPECT_EQ(Our(2)->playerInfo.score, 0);
    EXPECT_EQ(ourDeaths, 1);
  }
}

TEST_F(Match, AOnePlayerBattleRoyaleEndsWithNobodyWhenItsPlayerDies) {
  Open(1);
  Enter(0, GameMode::BattleRoyalePvP);
  MatchEvents events(game().World(0));
  EXPECT_TRUE(game().World(0).Find("MatchSystems/GameWindow/BattleRoyaleWaitingPanel")->activeSelf());
  Our(0)->playerInfo.hitPoints = 0;
  Controller(0).OnPlayerKilled(*Our(0));
  game().sim.RunFor(0.2);
  // The event is raised with an empty name when no survivor is left, so listeners must be ready
  // for one.
  EXPECT_EQ(events.winners, std::vector<std::string>{""});
  EXPECT_EQ(events.periodsEnded, 1);
  EXPECT_TRUE(Our(0)->isPaused);
  EXPECT_TRUE(game().World(0).Find("MatchSystems/GameWindow/BattleRoyalePvPFinalTable")->activeSelf());
}

TEST_F(Match, TheLastSurvivorOfABattleRoyaleWins) {
  Open(3);
  for (size_t i = 0; i < 3; ++i) {
    MultiplayerController::gameType(game().World(i)) = GameMode::BattleRoyalePvP;
    game().Connection(i).selectedMapID = data::MapID::SmallTown;
    game().Connection(i).ConnectToService();
  }
  ASSERT_TRUE(game().sim.RunUntil([&] {
    for (size_t i = 0; i < 3; ++i) {
      if (game().Client(i).State() != service::ClientState::InLobby) return false;
    }
    return true;
  }));
  // A room of 4 that three players do not fill: the waiting panel leaves the start to the test.
  game().Connection(0).CreateRoom("Royale", 4, "");
  ASSERT_TRUE(game().InMatchScene(0));
  for (size_t i : {1u, 2u}) {
    game().Connection(i).JoinRandomRoomWithThisName("Royale");
    ASSERT_TRUE(game().InMatchScene(i));
  }
  ASSERT_TRUE(game().sim.RunUntil(
      [&] { return Our(0) && Our(1) && Our(2) && Controller(0).Players.size() == 3; }, 10));
  std::vector<MatchEvents> events;
  // Without this the vector would move its elements as it grows, and the callbacks would still
  // point to the old addresses.
  events.reserve(3);
  for (size_t i = 0; i < 3; ++i) events.emplace_back(game().World(i));

  // Everyone drops onto the map when the master starts it.
  const float lobbyHeight = Our(1)->transform().position().y;
  Controller(1).StartBattleRoyaleGame();
  game().sim.RunFor(0.2);
  // Client 1 is not the master, so its start must do nothing. A real one would put the rooster
  // about 40 units up.
  EXPECT_LT(Our(1)->transform().position().y, lobbyHeight + 1);
  Controller(0).StartBattleRoyaleGame();
  game().sim.RunFor(0.2);
  // 40 above a spawn point on the ground, a little fallen since.
  for (size_t i = 0; i < 3; ++i) EXPECT_GT(Our(i)->transform().position().y, 39) << i;

  // Reports the death on every client through that client's own copy of the victim, as each one
  // would notice it in play.
  const auto kill = [&](size_t victim) {
    for (size_t i = 0; i < 3; ++i) {
      CopyOf(i, victim)->playerInfo.hitPoints = 0;
      Controller(i).OnPlayerKilled(*CopyOf(i, victim));
    }
    game().sim.RunFor(0.2);
  };
  kill(1);
  // Two of the three are still alive, so there is no winner yet.
  EXPECT_TRUE(events[0].winners.empty());
  kill(2);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].winners, std::vector<std::string>{game().Client(0).Nickname()}) << i;
  }
}

TEST_F(Match, GoingToTheMainMenuRemovesTheCharacterEverywhere) {
  Open(2);
  Enter(0, GameMode::PvP);
  Enter(1, GameMode::PvP);
  std::vector<CharacterMotor*> gone;
  auto listening = GameController::PlayerDisconnected(game().World(1)).Subscribe([&](CharacterMotor& c) {
    gone.push_back(&c);
  });
  // Taken before client 0 leaves, because CopyOf needs client 0's character to look up the id.
  // Afterwards only the address is compared; the object itself may be gone.
  CharacterMotor* copy = CopyOf(1, 0);
  Controller(0).GoToMainMenu();
  ASSERT_TRUE(game().sim.RunUntil([&] { return game().World(0).sceneName() == "MainMenu"; }));
  game().sim.RunFor(0.5);
  // Going through GoToMainMenu also drops the connection and forgets the chosen team.
  EXPECT_EQ(game().Client(0).State(), service::ClientState::Disconnected);
  EXPECT_EQ(game().Connection(0).playerSelectedTeamID, TeamID::None);
  EXPECT_EQ(GameController::instance(game().World(0)), nullptr);
  EXPECT_EQ(gone, std::vector<CharacterMotor*>{copy});
  EXPECT_EQ(Controller(1).Players.size(), 1u);
}

TEST_F(Match, LoadingTheMenuFromTheMatchLeavesTheRoom) {
  Open(2);
  Enter(0, GameMode::PvP);
  Enter(1, GameMode::PvP);
  // The scene is changed without GoToMainMenu. The client must still leave the room, so that no
  // character stays behind with the others, but unlike there it keeps its connection.
  game().World(0).LoadScene("MainMenu");
  game().sim.RunFor(0.5);
  EXPECT_FALSE(game().Client(0).InRoom());
  EXPECT_TRUE(game().Client(0).IsConnected());
  EXPECT_EQ(game().Client(1).Players().size(), 1u);
  EXPECT_EQ(Controller(1).Players.size(), 1u);
}

}  // namespace
}  // namespace matchtest
