#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "character/DamageReciver2.h"
#include "core/GameMode.h"
#include "data/MapID.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiDriver.h"
#include "match/DamageZome.h"
#include "match/GameController.h"
#include "net/GameSim.h"
#include "net/MultiplayerController.h"
#include "service/client/NetworkClient.h"

namespace matchtest {
namespace {

using character::CharacterMotor;
using core::GameMode;
using engine::Vec3;
using match::GameController;

constexpr const char* WINDOW = "MatchSystems/GameWindow/";
constexpr float LOBBY_FLOOR = 30;  // SmallTown's lobby stands this high

// Clients that go one after the other into a room of `roomSize` that client 0 created (on SmallTown
// unless told).
class Royale : public ::testing::Test {
 protected:
  void Open(size_t clients, int roomSize, GameMode mode = GameMode::BattleRoyalePvP,
            data::MapID map = data::MapID::SmallTown) {
    game_ = std::make_unique<nettest::GameSim>(clients);
    for (size_t i = 0; i < clients; ++i) {
      net::MultiplayerController::gameType(World(i)) = mode;
      game().Connection(i).selectedMapID = map;
      game().Connection(i).ConnectToService();
      ASSERT_TRUE(
          game().sim.RunUntil([&] { return game().Client(i).State() == service::ClientState::InLobby; }));
      if (i == 0) {
        game().Connection(0).CreateRoom("Royale", roomSize, "");
      } else {
        game().Connection(i).JoinRandomRoomWithThisName("Royale");
      }
      ASSERT_TRUE(game().InMatchScene(i));
      ASSERT_TRUE(game().sim.RunUntil([&] { return Our(i) != nullptr; }, 20)) << i;
    }
  }

  nettest::GameSim& game() { return *game_; }
  engine::World& World(size_t i) { return game().World(i); }
  GameController& Controller(size_t i) { return *GameController::instance(World(i)); }
  CharacterMotor* Our(size_t i) {
    GameController* controller = GameController::instance(World(i));
    return controller ? controller->OurPlayer.Get() : nullptr;
  }
  std::string Text(size_t i, const std::string& path) {
    return engine::UiDriver(World(i)).TextOf(WINDOW + path);
  }
  bool Visible(size_t i, const std::string& path) {
    return engine::UiDriver(World(i)).IsVisible(WINDOW + path);
  }
  bool Dropped(size_t i) { return Our(i)->transform().position().y > LOBBY_FLOOR + 5; }

 private:
  std::unique_ptr<nettest::GameSim> game_;
};

TEST_F(Royale, AFullRoomStartsByItselfAndDropsEveryoneFromTheSky) {
  Open(3, 3);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Dropped(0) && Dropped(1) && Dropped(2); }, 3));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Text(i, "BattleRoyaleWaitingPanel/CurrentPlayers"), "3") << i;
    EXPECT_EQ(Text(i, "BattleRoyaleWaitingPanel/MaxPlayers"), "3") << i;
  }
  game().sim.RunFor(0.5);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(CharacterMotor::BattleRoyaleLobbyWaiting(World(i))) << i;
    EXPECT_FALSE(World(i).Find("MatchSystems/GameWindow/BattleRoyaleWaitingPanel")->activeSelf()) << i;
    EXPECT_FALSE(World(i).Find("BattleRoyaleLobby")->activeSelf()) << i;
  }
}

TEST_F(Royale, ARoomThatNeverFillsNeverStarts) {
  Open(2, 3);
  game().sim.RunFor(10);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Text(i, "BattleRoyaleWaitingPanel/CurrentPlayers"), "2") << i;
    EXPECT_TRUE(Visible(i, "BattleRoyaleWaitingPanel")) << i;
    EXPECT_TRUE(CharacterMotor::BattleRoyaleLobbyWaiting(World(i))) << i;
    EXPECT_NEAR(Our(i)->transform().position().y, LOBBY_FLOOR, 1) << i;
  }
  // One leaves: the other waits on, alone and unbeaten.
  game().World(1).LoadScene("MainMenu");
  game().sim.RunFor(2);
  EXPECT_EQ(Text(0, "BattleRoyaleWaitingPanel/CurrentPlayers"), "1");
  EXPECT_TRUE(CharacterMotor::BattleRoyaleLobbyWaiting(World(0)));
  EXPECT_FALSE(Visible(0, "BattleRoyalePvPFinalTable"));
}

// Of three, one dies and one leaves (the master, or not): the third wins on every client still there,
// which shows the winner and goes back to the menu.
TEST_F(Royale, APlayerWhoLeavesTheFightCountsAsDead) {
  struct Case {
    size_t leaver, killed, winner;
  };
  for (const Case& c : {Case{1, 2, 0}, Case{0, 2, 1}}) {
    SCOPED_TRACE("client " + std::to_string(c.leaver) + " leaves");
    Open(3, 3);
    ASSERT_TRUE(game().sim.RunUntil([&] { return Dropped(0) && Dropped(1) && Dropped(2); }, 3));
    ASSERT_TRUE(game().sim.RunUntil(
        [&] { return Our(0)->IsGrounded() && Our(1)->IsGrounded() && Our(2)->IsGrounded(); }, 10));
    // The master's word (client 0's) kills client `killed`'s rooster.
    for (CharacterMotor* copy : Controller(0).AllPlayers()) {
      if (copy->ViewId() == Our(c.killed)->ViewId())
        copy->GetComponent<character::DamageReciver2>()->Damage(1000, 0);
    }
    ASSERT_TRUE(game().sim.RunUntil([&] { return !Our(c.killed)->IsAlive(); }, 2));
    game().sim.RunFor(0.5);
    EXPECT_FALSE(Visible(c.winner, "BattleRoyalePvPFinalTable"));
    game().World(c.leaver).LoadScene("MainMenu");
    const std::string name = game().Client(c.winner).Nickname();
    for (size_t i = 0; i < 3; ++i) {
      if (i == c.leaver) continue;
      ASSERT_TRUE(game().sim.RunUntil([&] { return Visible(i, "BattleRoyalePvPFinalTable"); }, 3)) << i;
      EXPECT_EQ(Text(i, "BattleRoyalePvPFinalTable/Winner"), name) << i;
    }
    ASSERT_TRUE(game().sim.RunUntil([&] { return World(c.winner).sceneName() == "MainMenu"; }, 4));
  }
}

// Two teams of two drop together; once both of one team have died, the other team wins everywhere.
TEST_F(Royale, TheLastTeamStandingWinsTheTeamsBattleRoyale) {
  Open(4, 4, GameMode::BattleRoyaleTeams);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Dropped(0) && Dropped(1) && Dropped(2) && Dropped(3); }, 3));
  std::vector<size_t> teamA;
  for (size_t i = 0; i < 4; ++i) {
    if (Our(i)->myTeam == core::TeamID::TeamA) teamA.push_back(i);
  }
  ASSERT_EQ(teamA.size(), 2u) << "the team choice balances the teams";
  for (size_t victim : teamA) {
    EXPECT_FALSE(Visible(0, "BattleRoyalePvPFinalTable"));
    for (CharacterMotor* copy : Controller(0).AllPlayers()) {
      if (copy->ViewId() == Our(victim)->ViewId())
        copy->GetComponent<character::DamageReciver2>()->Damage(1000, 0);
    }
    ASSERT_TRUE(game().sim.RunUntil([&] { return !Our(victim)->IsAlive(); }, 2));
    game().sim.RunFor(0.3);
  }
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(game().sim.RunUntil([&] { return Visible(i, "BattleRoyalePvPFinalTable"); }, 2)) << i;
    EXPECT_EQ(Text(i, "BattleRoyalePvPFinalTable/Winner"), "Team B") << i;
  }
}

// Client 1's rooster walks off the edge of the town: it dies as it reaches the out-of-map floor, on
// every client, and client 0's is the last one standing.
TEST_F(Royale, ARoosterThatFallsOffTheMapDiesAndTheOtherWins) {
  Open(2, 2);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Dropped(0) && Dropped(1); }, 3));
  ASSERT_TRUE(game().sim.RunUntil([&] { return Our(0)->IsGrounded() && Our(1)->IsGrounded(); }, 10));
  Our(1)->transform().SetPosition(Vec3(130, 0.5f, 0));
  ASSERT_TRUE(game().sim.RunUntil([&] { return !Our(1)->IsAlive(); }, 5));
  EXPECT_GT(Our(1)->transform().position().y, -60) << "it died at the floor, not further down";
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(game().sim.RunUntil([&] { return Visible(i, "BattleRoyalePvPFinalTable"); }, 3)) << i;
    EXPECT_EQ(Text(i, "BattleRoyalePvPFinalTable/Winner"), game().Client(0).Nickname()) << i;
  }
}

// Two teams of two; the master (client 0) leaves in the middle of the fight, before or after its
// team mate dies: the next master ends it, the other team winning on every client still there.
TEST_F(Royale, WhenTheMasterLeavesTheTeamsFightTheNextMasterEndsIt) {
  for (const bool leaveFirst : {true, false}) {
    SCOPED_TRACE(leaveFirst ? "the master leaves, then its mate dies"
                            : "its mate dies, then the master leaves");
    Open(4, 4, GameMode::BattleRoyaleTeams);
    ASSERT_TRUE(game().sim.RunUntil([&] { return Dropped(0) && Dropped(1) && Dropped(2) && Dropped(3); }, 3));
    const core::TeamID masterTeam = Our(0)->myTeam;
    size_t mate = 0;
    for (size_t i = 1; i < 4; ++i) {
      if (Our(i)->myTeam == masterTeam) mate = i;
    }
    ASSERT_NE(mate, 0u) << "the team choice balances the teams";
    const size_t survivor = mate == 1 ? 2 : 1;
    auto killMate = [&] {
      // Our own rooster's owner hurts it with no attacker, as a damage zone does.
      Our(mate)->GetComponent<character::DamageReciver2>()->Damage(1000, 0);
      ASSERT_TRUE(game().sim.RunUntil([&] { return !Our(mate)->IsAlive(); }, 2));
    };
    if (!leaveFirst) killMate();
    game().sim.RunFor(0.3);
    EXPECT_FALSE(Visible(survivor, "BattleRoyalePvPFinalTable"));
    const int32_t oldMaster = game().Client(0).LocalActor();
    game().World(0).LoadScene("MainMenu");
    ASSERT_TRUE(
        game().sim.RunUntil([&] { return game().Client(survivor).MasterClientActor() != oldMaster; }, 3));
    if (leaveFirst) {
      game().sim.RunFor(0.5);
      EXPECT_FALSE(Visible(survivor, "BattleRoyalePvPFinalTable")) << "its mate still fights";
      killMate();
    }
    const std::string winner = masterTeam == core::TeamID::TeamA ? "Team B" : "Team A";
    for (size_t i = 1; i < 4; ++i) {
      ASSERT_TRUE(game().sim.RunUntil([&] { return Visible(i, "BattleRoyalePvPFinalTable"); }, 3)) << i;
      EXPECT_EQ(Text(i, "BattleRoyalePvPFinalTable/Winner"), winner) << i;
    }
  }
}

TEST_F(Royale, TheLastOneStandingDiesAloneAndNobodyWins) {
  Open(1, 1);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Dropped(0); }, 3));
  Our(0)->GetComponent<character::DamageReciver2>()->Damage(1000, 0);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Visible(0, "BattleRoyalePvPFinalTable"); }, 3));
  EXPECT_EQ(Text(0, "BattleRoyalePvPFinalTable/Winner"), "Nobody O_o");
}

// Client 1 (not the master) puts its rooster into the lava of the lava field, where a second zone of
// its own lies too: its owner's client hurts it, each zone on its own timer, and every client sees it.
TEST_F(Royale, ADamageZoneHurtsWhatItsClientOwnsEachZoneOnItsOwnTimer) {
  Open(2, 10, GameMode::PvP, data::MapID::Lava);
  const Vec3 lava(-20, -3.95f, 20);
  engine::GameObject& pond = World(1).CreateObject("SecondZone");
  pond.transform().SetPosition(lava);
  auto& box = pond.AddComponent<engine::BoxCollider>();
  box.SetSize(Vec3(4, 2, 4));
  box.SetIsTrigger(true);
  auto& zone = pond.AddComponent<match::DamageZome>();
  zone.damagePeriod = 0.5f;
  zone.damageVal = 1;
  CharacterMotor* copy = nullptr;
  ASSERT_TRUE(game().sim.RunUntil([&] {
    for (CharacterMotor* player : Controller(0).AllPlayers()) {
      if (player->ViewId() == Our(1)->ViewId()) copy = player;
    }
    return copy != nullptr;
  }));
  Our(1)->transform().SetPosition(lava);
  World(1).Get<engine::Physics>().SyncTransforms();
  // Both at once, then the second zone twice and the lava once more.
  ASSERT_TRUE(game().sim.RunUntil([&] { return copy->HP() < 70; }, 1));
  game().sim.RunFor(0.2);
  EXPECT_FLOAT_EQ(copy->HP(), 59);
  game().sim.RunFor(1);
  EXPECT_FLOAT_EQ(Our(1)->HP(), 47);
  EXPECT_FLOAT_EQ(copy->HP(), 47);
  // Out of the lava, nothing more.
  Our(1)->transform().SetPosition(Vec3(0, 0.05f, 0));
  game().sim.RunFor(2);
  EXPECT_FLOAT_EQ(copy->HP(), 47);
}

}  // namespace
}  // namespace matchtest
