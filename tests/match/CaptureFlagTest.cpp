/*
 * Plays capture-the-flag matches between several simulated clients and checks that they agree on
 * who carries a flag, where it lies and what the score is. Open builds the simulation and Join
 * brings the clients into one room in turn; the tests then steer roosters with Walk and read each
 * client's own copy of the flag and the score. State moves between clients only while the
 * simulation runs, so an action on one client is followed by RunUntil or RunFor before another
 * client is checked. Client 0 has to join first, because the others look for the room it creates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "character/DamageReciver2.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "data/MapID.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UiDriver.h"
#include "match/CaptureFlagModeManager.h"
#include "match/Flag.h"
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
using engine::Vec3;
using match::CaptureFlagModeManager;
using match::Flag;
using match::GameController;

// Ends in a slash, so the callers append a panel's path directly.
constexpr const char* WINDOW = "MatchSystems/GameWindow/";
// Dust2: team A's pad (flag and base point) and team B's.
const Vec3 BASE_A(0, 0, -50);
const Vec3 BASE_B(0, 0, 50);

// Clients in a capture-the-flag room on Dust2 that client 0 created, each on the team it was given
// through the team choice.
class FlagMatch : public ::testing::Test {
 protected:
  // The last `lateJoiners` clients get a world and a team but stay out of the room until the test
  // calls Join for them: three teams with one late joiner bring in clients 0 and 1 and leave out
  // client 2. The number must not exceed teams.size(), since the subtraction is unsigned. Each
  // call replaces the previous simulation, which ends the life of every reference taken from it.
  void Open(const std::vector<TeamID>& teams, size_t lateJoiners = 0) {
    teams_ = teams;
    game_ = std::make_unique<nettest::GameSim>(teams.size());
    for (size_t i = 0; i < teams.size() - lateJoiners; ++i) Join(i);
  }

  // Takes client i from connecting to standing in the match with a rooster. Mode and map are set
  // before the connection is made, and the team button is clicked only once the match scene has
  // loaded. It returns when the other clients in the room know the newcomer too, so a test can use
  // any pair of clients straight away.
  void Join(size_t i) {
    net::MultiplayerController::gameType(World(i)) = GameMode::CaptureFlag;
    game().Connection(i).selectedMapID = data::MapID::Dust2;
    game().Connection(i).ConnectToService();
    ASSERT_TRUE(
        game().sim.RunUntil([&] { return game().Client(i).State() == service::ClientState::InLobby; }));
    if (i == 0) {
      game().Connection(0).CreateRoom("Flags", 10, "");
    } else {
      game().Connection(i).JoinRandomRoomWithThisName("Flags");
    }
    ASSERT_TRUE(game().InMatchScene(i));
    game().sim.RunFor(1);
    const std::string button = teams_[i] == TeamID::TeamA ? "TeamAButton" : "TeamBButton";
    ASSERT_TRUE(engine::UiDriver(World(i)).Click(std::string(WINDOW) + "TeamSelectionPanel/" + button));
    // The number of players in the room now, the newcomer included. Each client in the room must
    // have its own rooster and list at least that many; when the third one joins, all three must
    // list three. Clients still outside are skipped, or a late joiner would hold up the wait for
    // good.
    const size_t present = game().Client(i).Players().size();
    ASSERT_TRUE(game().sim.RunUntil([&] {
      for (size_t j = 0; j < teams_.size(); ++j) {
        if (game().Client(j).InRoom() && (!Our(j) || Controller(j).Players.size() < present)) return false;
      }
      return true;
    }));
  }

  nettest::GameSim& game() { return *game_; }
  engine::World& World(size_t i) { return game().World(i); }
  GameController& Controller(size_t i) { return *GameController::instance(World(i)); }
  // Null while client i has no match scene or no rooster yet, so it can be polled during joining.
  // Controller has no such check and needs the scene to be loaded.
  CharacterMotor* Our(size_t i) {
    GameController* controller = GameController::instance(World(i));
    return controller ? controller->OurPlayer.Get() : nullptr;
  }
  // Needs the match scene on client i, since the result of Find is dereferenced unchecked. Each
  // client has its own Flag object for the same flag, so agreement has to be checked client by
  // client.
  Flag& FlagOf(size_t i, TeamID team) {
    return *World(i)
                .Find(team == TeamID::TeamA ? "CaptureFlag/FlagA" : "CaptureFlag/FlagB")
                ->GetComponent<Flag>();
  }
  CaptureFlagModeManager& Manager(size_t i) {
    return *World(i).Find("CaptureFlag/CaptureFlagModeManager")->GetComponent<CaptureFlagModeManager>();
  }
  // Client i's copy of client j's rooster.
  CharacterMotor* CopyOf(size_t i, size_t j) {
    // Objects differ from world to world, so the view id is what ties client j's rooster to its
    // copies. Client j must still have a rooster for this.
    for (auto* player : Controller(i).AllPlayers()) {
      if (player->ViewId() == Our(j)->ViewId()) return player;
    }
    return nullptr;
  }
  // The view id of the flag's carrier on client i, 0 when nobody carries it.
  int CarrierOn(size_t i, TeamID team) {
    const CharacterMotor* carrier = FlagOf(i, team).myOwner.Get();
    // Both conditions must hold: a flag marked as carried whose owner does not resolve on this
    // client counts as not carried.
    return FlagOf(i, team).IsCarried() && carrier ? carrier->ViewId() : 0;
  }
  std::string Counters(size_t i) { return engine::UiDriver(World(i)).TextOf(std::string(WINDOW) + "Frags"); }

  // Client i's rooster is put down on open ground at `from`, facing `to`, and walks straight on
  // towards it until `done` holds; false when it does not within the time.
  bool Walk(size_t i, Vec3 from, Vec3 to, const std::function<bool()>& done, double seconds = 6) {
    CharacterMotor& rooster = *Our(i);
    rooster.transform().SetPosition(from + Vec3(0, 0.05f, 0));
    const bool reached = game().sim.RunUntil(
        [&] {
          // The heading is worked out again at each poll, so the rooster keeps aiming at `to` even
          // if it is pushed aside. A yaw of 0 looks along +z, hence atan2(x, z): a target six
          // units towards -z gives atan2(0, -6), which is 180 degrees, and one towards +x gives
          // 90.
          const Vec3 towards = to - rooster.transform().position();
          rooster.transform().SetRotation(
              engine::Quat::Euler(0, std::atan2(towards.x, towards.z) * 180 / 3.14159265f, 0));
          rooster.moveNormalDir = engine::Vec2(0, 1);
          return done();
        },
        seconds);
    // Without this the rooster would keep walking during whatever the test runs next.
    rooster.moveNormalDir = engine::Vec2(0, 0);
    return reached;
  }
  // Clients outside the room are passed over, so the checks still work before a late joiner has
  // come in and after a client has left.
  bool Everywhere(const std::function<bool(size_t)>& holds) {
    for (size_t i = 0; i < teams_.size(); ++i) {
      if (game().Client(i).InRoom() && !holds(i)) return false;
    }
    return true;
  }
  // Runs until every client in the room sees client `carrier`'s rooster carry the team's flag.
  bool CarriedEverywhere(TeamID flag, size_t carrier) {
    return game().sim.RunUntil(
        [&] { return Everywhere([&](size_t i) { return CarrierOn(i, flag) == Our(carrier)->ViewId(); }); },
        3);
  }

 private:
  std::vector<TeamID> teams_;
  std::unique_ptr<nettest::GameSim> game_;
};

TEST_F(FlagMatch, TheEnemyFlagTakenFromItsBaseAndCarriedHomeIsACaptureOnEveryClient) {
  Open({TeamID::TeamA, TeamID::TeamB, TeamID::TeamA});
  // Team A's own flag at home stays where it is.
  EXPECT_FALSE(Walk(
      0, BASE_A + Vec3(0, 0, 6), BASE_A, [&] { return CarrierOn(0, TeamID::TeamA) != 0; }, 2));
  // The walk above used up its full two seconds, starting six units away, so the rooster had time
  // to reach the flag before the position is compared.
  EXPECT_EQ(FlagOf(0, TeamID::TeamA).transform().position(), BASE_A);

  // Team B's rooster walks into it: carried above its head at half size on every client.
  ASSERT_TRUE(Walk(1, BASE_A + Vec3(0, 0, 6), BASE_A, [&] { return CarrierOn(0, TeamID::TeamA) != 0; }));
  // The walk stopped as soon as client 0 saw the pick-up; the other clients may learn of it later.
  ASSERT_TRUE(CarriedEverywhere(TeamID::TeamA, 1));
  game().sim.RunFor(0.5);  // standing in team A's base with team A's flag: nothing more
  for (size_t i = 0; i < 3; ++i) {
    const Flag& flag = FlagOf(i, TeamID::TeamA);
    EXPECT_EQ(CarrierOn(i, TeamID::TeamA), Our(1)->ViewId()) << i;
    EXPECT_FALSE(flag.isOnBase);
    EXPECT_FLOAT_EQ(flag.transform().localScale().x, Flag::CARRIED_SCALE);
    const Vec3 carrier = flag.myOwner->transform().position();
    EXPECT_NEAR(flag.transform().position().y, carrier.y + Flag::CARRY_HEIGHT, 1e-3f) << i;
  }

  // Into team B's base: one capture for team B, each client's own team first.
  ASSERT_TRUE(Walk(1, BASE_B + Vec3(0, 0, -8), BASE_B, [&] { return Manager(1).teamBScore == 1; }));
  // The walk ended on client 1's own count, so the rest are given up to two seconds to catch up.
  ASSERT_TRUE(game().sim.RunUntil(
      [&] { return Everywhere([&](size_t i) { return Manager(i).teamBScore == 1; }); }, 2));
  for (size_t i = 0; i < 3; ++i) {
    const Flag& flag = FlagOf(i, TeamID::TeamA);
    EXPECT_EQ(Manager(i).teamAScore, 0) << i;
    EXPECT_FALSE(flag.IsCarried()) << i;
    EXPECT_TRUE(flag.isOnBase) << i;
    EXPECT_EQ(flag.transform().position(), BASE_A) << i;
    EXPECT_FLOAT_EQ(flag.transform().localScale().x, 1);
  }
  EXPECT_EQ(Counters(0), "0 : 1");
  EXPECT_EQ(Counters(1), "1 : 0");
  // The message belongs to the client that made the capture. Client 0, on the team that lost the
  // flag, must have an empty line.
  EXPECT_EQ(engine::UiDriver(World(1)).TextOf(std::string(WINDOW) + "MainUI/HUD/MessageLine"),
            "Flag captured! +1 score");
  EXPECT_EQ(engine::UiDriver(World(0)).TextOf(std::string(WINDOW) + "MainUI/HUD/MessageLine"), "");
}

TEST_F(FlagMatch, ADroppedFlagIsTakenByItsOwnTeamAndGoesHomeInItsBaseOrScoresForTheOtherTeamInTheirs) {
  // Team A's flag is carried by team A's own rooster in both cases. Brought to BASE_A it just goes
  // home and the score stays 0 : 0; brought to BASE_B it counts as a capture for team B.
  struct Case {
    Vec3 base;
    int teamBScore;
  };
  for (const Case& c : {Case{BASE_A, 0}, Case{BASE_B, 1}}) {
    SCOPED_TRACE(c.teamBScore ? "into team B's base" : "into its own base");
    // A new simulation for each case, so the scores start from zero again.
    Open({TeamID::TeamA, TeamID::TeamB});
    ASSERT_TRUE(Walk(1, BASE_A + Vec3(0, 0, 6), BASE_A, [&] { return CarrierOn(1, TeamID::TeamA) != 0; }));
    ASSERT_TRUE(CarriedEverywhere(TeamID::TeamA, 1));
    // The carrier dies in the open: the flag lies where it fell, full size, on both clients.
    Walk(
        1, Vec3(12, 0, -2), Vec3(12, 0, 8), [] { return false; }, 0.5);
    CopyOf(0, 1)->GetComponent<character::DamageReciver2>()->Damage(1000, 0);  // the master's word
    ASSERT_TRUE(game().sim.RunUntil(
        [&] { return Everywhere([&](size_t i) { return !FlagOf(i, TeamID::TeamA).IsCarried(); }); }, 2));
    game().sim.RunFor(0.5);
    for (size_t i = 0; i < 2; ++i) {
      const Flag& flag = FlagOf(i, TeamID::TeamA);
      EXPECT_FALSE(flag.isOnBase) << i;
      EXPECT_FLOAT_EQ(flag.transform().localScale().x, 1);
      // The carrier set off from z = -2 and walked for half a second, so the flag must lie near
      // (12, 0, 0), far from both bases.
      EXPECT_LT((flag.transform().position() - Vec3(12, 0, 0)).Magnitude(), 4) << i;
    }
    const Vec3 dropped = FlagOf(0, TeamID::TeamA).transform().position();
    EXPECT_LT((FlagOf(1, TeamID::TeamA).transform().position() - dropped).Magnitude(), 1e-2f)
        << "the flag lies where its owner saw it fall";

    // Team A takes its own dropped flag and walks it into the base.
    ASSERT_TRUE(Walk(0, Vec3(dropped.x, 0, dropped.z - 6), Vec3(dropped.x, 0, dropped.z),
                     [&] { return CarrierOn(0, TeamID::TeamA) != 0; }));
    ASSERT_TRUE(CarriedEverywhere(TeamID::TeamA, 0));
    // Sets off ten units from the pad on the side facing the middle of the map: z = -40 for the
    // base at -50 and z = 40 for the one at 50. The walk ends when the flag is let go, which
    // covers both a return and a capture; the scores below tell them apart.
    ASSERT_TRUE(Walk(0, c.base + Vec3(0, 0, c.base.z < 0 ? 10 : -10), c.base,
                     [&] { return !FlagOf(0, TeamID::TeamA).IsCarried(); }));
    game().sim.RunFor(0.5);
    for (size_t i = 0; i < 2; ++i) {
      const Flag& flag = FlagOf(i, TeamID::TeamA);
      EXPECT_TRUE(flag.isOnBase) << i;
      EXPECT_EQ(flag.transform().position(), BASE_A) << i;
      EXPECT_EQ(Manager(i).teamAScore, 0) << i;
      EXPECT_EQ(Manager(i).teamBScore, c.teamBScore) << i;
    }
  }
}

TEST_F(FlagMatch, TwoRoostersTouchingTheFreeFlagTogetherLeaveOneCarrierOnEveryClient) {
  Open({TeamID::TeamA, TeamID::TeamB, TeamID::TeamB});
  // Both step in from either side in the same frames.
  Our(1)->transform().SetPosition(BASE_A + Vec3(-3, 0.05f, 0));
  Our(2)->transform().SetPosition(BASE_A + Vec3(3, 0.05f, 0));
  game().sim.RunFor(0.5);
  ASSERT_TRUE(game().sim.RunUntil(
      [&] {
        // Walk steers one rooster and blocks until it is done, so both are steered by hand here.
        // The one at x = -3 faces 90 degrees, towards +x, and the one at x = 3 faces 270, so they
        // close in on the flag from equal distances.
        for (size_t i : {1u, 2u}) {
          Our(i)->transform().SetRotation(engine::Quat::Euler(0, i == 1 ? 90 : 270, 0));
          Our(i)->moveNormalDir = engine::Vec2(0, 1);
        }
        return CarrierOn(0, TeamID::TeamA) != 0;
      },
      3));
  for (size_t i : {1u, 2u}) Our(i)->moveNormalDir = engine::Vec2(0, 0);
  // Time for competing claims to settle on all clients before the carriers are compared.
  game().sim.RunFor(1);
  const int carrier = CarrierOn(0, TeamID::TeamA);
  EXPECT_TRUE(carrier == Our(1)->ViewId() || carrier == Our(2)->ViewId());
  for (size_t i = 1; i < 3; ++i) EXPECT_EQ(CarrierOn(i, TeamID::TeamA), carrier) << i;
}

TEST_F(FlagMatch, AClientClaimingOrDroppingAFlagItDoesNotDecideChangesNothing) {
  Open({TeamID::TeamA, TeamID::TeamB, TeamID::TeamB});
  // Client 2's own view of the flag, used to send calls that the normal game flow would not send
  // at this point.
  service::NetViewComponent& hostile = *FlagOf(2, TeamID::TeamA).GetComponent<service::NetViewComponent>();
  // Taken before the call, since earlier play may already have raised the counters.
  const uint64_t refused = game().Client(0).RefusedCalls() + game().Client(1).RefusedCalls();
  hostile.RPC("SetFlagBusy", core::RpcTarget::All, static_cast<int32_t>(Our(2)->ViewId()));
  game().sim.RunFor(0.5);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(CarrierOn(i, TeamID::TeamA), 0) << i;
  // One call sent to everybody is refused once by client 0 and once by client 1, hence two more in
  // the sum.
  EXPECT_EQ(game().Client(0).RefusedCalls() + game().Client(1).RefusedCalls(), refused + 2);

  // Nor is a drop of a flag at home, or one while the carrier is alive.
  hostile.RPC("OnDropR", core::RpcTarget::All);
  game().sim.RunFor(0.5);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(FlagOf(i, TeamID::TeamA).isOnBase) << i;
  ASSERT_TRUE(Walk(1, BASE_A + Vec3(0, 0, 6), BASE_A, [&] { return CarrierOn(0, TeamID::TeamA) != 0; }));
  ASSERT_TRUE(CarriedEverywhere(TeamID::TeamA, 1));
  // Now the flag really is carried, but its carrier is alive, so the drop must change nothing on
  // any client, the sender included.
  hostile.RPC("OnDropR", core::RpcTarget::All);
  game().sim.RunFor(0.5);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(CarrierOn(i, TeamID::TeamA), Our(1)->ViewId()) << i;
}

TEST_F(FlagMatch, ALateJoinerSeesTheCarrierAndTheScoreAndTheNextMasterGoesOnCounting) {
  // Client 2 stays out until there is both a score and a carried flag to hand over: client 1
  // captures once and then picks the flag up again.
  Open({TeamID::TeamA, TeamID::TeamB, TeamID::TeamA}, 1);
  ASSERT_TRUE(Walk(1, BASE_A + Vec3(0, 0, 6), BASE_A, [&] { return CarrierOn(0, TeamID::TeamA) != 0; }));
  ASSERT_TRUE(Walk(1, BASE_B + Vec3(0, 0, -8), BASE_B, [&] { return Manager(1).teamBScore == 1; }));
  ASSERT_TRUE(Walk(1, BASE_A + Vec3(0, 0, 6), BASE_A, [&] { return CarrierOn(0, TeamID::TeamA) != 0; }));
  Join(2);
  ASSERT_TRUE(CarriedEverywhere(TeamID::TeamA, 1));
  EXPECT_EQ(Manager(2).teamBScore, 1);
  EXPECT_EQ(Counters(2), "0 : 1");

  // The master leaves with the flag still carried; the next one decides the capture.
  game().World(0).LoadScene("MainMenu");
  // Either remaining client may become master, so the test does not depend on which one is chosen.
  ASSERT_TRUE(game().sim.RunUntil(
      [&] { return game().Client(1).IsMasterClient() || game().Client(2).IsMasterClient(); }));
  ASSERT_TRUE(Walk(1, BASE_B + Vec3(0, 0, -8), BASE_B, [&] { return Manager(1).teamBScore == 2; }));
  ASSERT_TRUE(game().sim.RunUntil([&] { return Manager(2).teamBScore == 2; }, 2));
  // Client 1 is on team B and sees its own score first. The count goes from 1 to 2, so the new
  // master carried on from the old score instead of starting again.
  EXPECT_EQ(Counters(1), "2 : 0");
}

TEST(CaptureFlagOutsideItsMode, TheFlagsAndBasePointsHideAndTheCounterGoes) {
  nettest::GameSim game(1);
  net::MultiplayerController::gameType(game.World(0)) = GameMode::PvP;
  game.Connection(0).selectedMapID = data::MapID::Dust2;
  game.Connection(0).ConnectToService();
  ASSERT_TRUE(game.sim.RunUntil([&] { return game.Client(0).State() == service::ClientState::InLobby; }));
  game.Connection(0).CreateRoom("Deathmatch", 10, "");
  ASSERT_TRUE(game.InMatchScene(0));
  game.sim.RunFor(0.5);
  for (const char* path :
       {"CaptureFlag/FlagA", "CaptureFlag/FlagB", "CaptureFlag/BaseA", "CaptureFlag/BaseB"}) {
    // Find also returns inactive objects: the flags and base points are still in the scene but
    // switched off, whereas the manager checked at the end is gone altogether.
    const engine::GameObject* object = game.World(0).Find(path);
    ASSERT_NE(object, nullptr) << path;
    EXPECT_FALSE(object->activeSelf()) << path;
  }
  EXPECT_EQ(game.World(0).Find("CaptureFlag/CaptureFlagModeManager"), nullptr);
}

}  // namespace
}  // namespace matchtest
