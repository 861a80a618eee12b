/*
 * Checks what the clients of a room see of one another's characters: arrival, movement, turning,
 * grenades, counters and the state told to a newcomer. A test spawns a rooster from client 0,
 * changes only that owner's copy, runs the simulation and then reads the copies of the same view
 * id in the other worlds. A copy takes its team and enters the list of players only when its world
 * has a match controller. So the tests add controllers themselves, and one leaves a client without
 * to see it wait.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"
#include "weapons/PlayerWeaponManager.h"

namespace charactertest {
namespace {

using character::CharacterMotor;
using engine::Vec2;
using engine::Vec3;

// Three clients in one room, each world with a floor and (unless told otherwise) a match controller
// on the placed view 1.
class CharacterRoom : public ::testing::Test {
 protected:
  CharacterRoom() : sim(Options()) {
    sim.AllInRoom("Yard");
    for (size_t i = 0; i < sim.Size(); ++i) support::AddGround(sim.World(i));
  }

  static sim::SimulationOptions Options() {
    sim::SimulationOptions options;
    options.seed = 3;
    options.clients = 3;
    options.link = {.latency = 0.03, .jitter = 0.01};
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }

  // Kept out of the constructor so that a test can choose which clients have a controller and when
  // it appears.
  void AddMatchController(size_t i) {
    engine::World& world = sim.World(i);
    engine::World::SpawnBatch batch(world);
    engine::GameObject& object = world.CreateObject("GameController");
    object.AddComponent<service::NetViewComponent>().viewId = 1;
    object.AddComponent<match::GameController>();
  }

  // Client 0 spawns a rooster of team B; every client has its copy.
  int SpawnOwnersRooster(const Vec3& feet) {
    // The returned view id names the character in all three worlds, and Copy uses it to find each
    // client's own object for it.
    return support::SpawnRoosterEverywhere(sim, feet, core::TeamID::TeamB);
  }

  CharacterMotor* Copy(size_t i, int viewId) { return support::RoosterCopy(sim, i, viewId); }

  sim::Simulation sim;
};

TEST_F(CharacterRoom, ACharacterAppearsEverywhereWithItsOwnersNameAndTeamOnceTheMatchControllerIsThere) {
  // Client 2 gets no controller yet. Its copy is looked at later, once before and once after the
  // controller is added.
  AddMatchController(0);
  AddMatchController(1);
  const int id = SpawnOwnersRooster(Vec3(2, 0.05f, 3));
  sim.RunFor(0.5);
  for (size_t i : {0, 1}) {
    CharacterMotor& copy = *Copy(i, id);
    EXPECT_EQ(copy.myTeam, core::TeamID::TeamB) << "client " << i;
    EXPECT_EQ(copy.playerInfo.name, "Player0") << "client " << i;
    EXPECT_EQ(copy.playerInfo.hitPoints, 70) << "client " << i;
    EXPECT_EQ(copy.IsMine(), i == 0);
    const auto& players = match::GameController::instance(sim.World(i))->Players;
    ASSERT_EQ(players.size(), 1u) << "client " << i;
    // The list must hold this world's own copy, so the address is compared and not only the name
    // or team.
    EXPECT_EQ(players[0].Get(), &copy);
  }
  EXPECT_EQ(Copy(1, id)->gameObject().name(), "Player_TeamB__Player0");

  // A remote copy waits for the match controller before it takes its team and announces itself.
  CharacterMotor& waiting = *Copy(2, id);
  EXPECT_EQ(waiting.myTeam, core::TeamID::None);
  AddMatchController(2);
  sim.RunFor(0.2);
  EXPECT_EQ(waiting.myTeam, core::TeamID::TeamB);
  EXPECT_EQ(match::GameController::instance(sim.World(2))->Players.size(), 1u);
}

TEST_F(CharacterRoom, RemoteCopiesFollowTheOwnersWalkAFifthOfASecondBehindAndStopWhereItStops) {
  for (size_t i = 0; i < sim.Size(); ++i) AddMatchController(i);
  const int id = SpawnOwnersRooster(Vec3(0, 0.05f, 0));
  CharacterMotor& owner = *Copy(0, id);
  sim.RunFor(0.5);
  // The look point lies straight ahead along z, so walking forward moves the rooster along z, the
  // one axis in which the lag is measured below.
  owner.TargetAndLookPoint = owner.transform().position() + Vec3(0, 0, 10);
  owner.moveNormalDir = Vec2(0, 1);
  sim.RunFor(1);
  for (int frame = 0; frame < 30; ++frame) {
    sim.Step();
    for (size_t i : {1, 2}) {
      const CharacterMotor& copy = *Copy(i, id);
      // 5 units per second, shown 0.2 s plus about 35 ms of travel late.
      const float behind = owner.transform().position().z - copy.transform().position().z;
      // At 5 units per second, 0.2 s is 1 unit and 0.4 s is 2. The expected delay of about 0.235 s
      // gives some 1.18 units, which leaves room above for jitter.
      EXPECT_GT(behind, 5 * 0.2f) << "client " << i;
      EXPECT_LT(behind, 5 * 0.4f) << "client " << i;
      EXPECT_NEAR(copy.moveNormalDir.y, 1, 1e-3f);
    }
  }
  owner.moveNormalDir = Vec2(0, 0);
  // Longer than the delay with which copies are shown, so they have had time to reach the place
  // where the owner stopped.
  sim.RunFor(0.6);
  for (size_t i : {1, 2}) {
    const CharacterMotor& copy = *Copy(i, id);
    EXPECT_LT(Vec3::Distance(copy.transform().position(), owner.transform().position()), 0.015f)
        << "client " << i;
    EXPECT_EQ(copy.GetRunDir(), 0.5f) << "the streamed input drives the copy's run key";
  }
}

// Guards the blending of angles over the wrap at 360. Blending the plain numbers 359 and 1 would
// swing the copy through 180, the long way round, instead of over the 2 degrees through north.
TEST_F(CharacterRoom, ATurnFrom359To1DegreeTurnsThroughNorthOnTheOtherClients) {
  for (size_t i = 0; i < sim.Size(); ++i) AddMatchController(i);
  const int id = SpawnOwnersRooster(Vec3(0, 0.05f, 0));
  CharacterMotor& owner = *Copy(0, id);
  owner.transform().SetEulerAngles(Vec3(0, 359, 0));
  sim.RunFor(0.6);
  EXPECT_NEAR(Copy(1, id)->transform().eulerAngles().y, 359, 0.05f);

  owner.transform().SetEulerAngles(Vec3(0, 1, 0));
  int between = 0;
  for (int frame = 0; frame < 40; ++frame) {
    sim.Step();
    const float yaw = Copy(1, id)->transform().eulerAngles().y;
    // Folds the yaw into its distance from north: 359 and 1 both give 1, and 180 gives 180. A turn
    // the long way round therefore breaks the limit of 1.01 at once.
    const float fromNorth = yaw > 180 ? 360 - yaw : yaw;
    EXPECT_LE(fromNorth, 1.01f) << "frame " << frame << ": yaw " << yaw;
    // Counts frames strictly inside the arc, at least 0.05 degrees away from both ends. A copy
    // that jumps from 359 to 1 would pass the limit above but leave this count at 0.
    if (yaw > 359.05f || yaw < 0.95f) ++between;
  }
  EXPECT_GT(between, 0) << "the copy passes through the angles between";
  EXPECT_NEAR(Copy(1, id)->transform().eulerAngles().y, 1, 0.05f);
}

TEST_F(CharacterRoom, AGrenadeThrowWithoutGrenadesSendsNothing) {
  for (size_t i = 0; i < sim.Size(); ++i) AddMatchController(i);
  const int id = SpawnOwnersRooster(Vec3(0, 0.05f, 0));
  sim.RunFor(0.3);
  // Only the owner's supply is emptied, since the owner is the one asked to throw.
  Copy(0, id)->GetComponent<weapons::PlayerWeaponManager>()->grenadesCount = 0;
  for (int type : {2, 4, 5}) Copy(0, id)->ThrowGrenade(type);
  sim.RunFor(0.5);
  // bufGrenadeType stays 0 unless a throw arrives. The call sent directly below sets it to 4
  // everywhere, which shows that the 0 here is not just a field that never changes.
  for (size_t i : {0, 1, 2}) EXPECT_EQ(Copy(i, id)->bufGrenadeType, 0) << "client " << i;

  // The same observation sees a throw that is sent.
  Copy(0, id)->netView()->RPC("ThrowGrenadeRPC", core::RpcTarget::All, static_cast<uint8_t>(4));
  sim.RunFor(0.5);
  for (size_t i : {0, 1, 2}) EXPECT_EQ(Copy(i, id)->bufGrenadeType, 4) << "client " << i;
}

TEST_F(CharacterRoom, TheOwnersCountersReachTheOthersAndWrapAtAByte) {
  for (size_t i = 0; i < sim.Size(); ++i) AddMatchController(i);
  const int id = SpawnOwnersRooster(Vec3(0, 0.05f, 0));
  sim.RunFor(0.3);
  CharacterMotor& owner = *Copy(0, id);
  int scoreChanges = 0;
  // Subscribed in client 1's world, so it counts what arrives there and not the owner's own
  // changes.
  auto counted =
      CharacterMotor::ScoreChanged(sim.World(1)).Subscribe([&](CharacterMotor&) { ++scoreChanges; });

  owner.AddScore(10);
  owner.HandleMakeKill();
  owner.AddScore(3);
  owner.HandleMakeKillAssist();
  owner.HandleMyDeath();
  sim.RunFor(0.3);
  for (size_t i : {1, 2}) {
    const CharacterMotor& copy = *Copy(i, id);
    EXPECT_EQ(copy.fragsCount, 1) << "client " << i;
    EXPECT_EQ(copy.playerInfo.killAssistsCount, 1) << "client " << i;
    EXPECT_EQ(copy.playerInfo.deathCount, 1) << "client " << i;
    EXPECT_EQ(copy.playerInfo.score, 13) << "client " << i;
  }
  // Five calls on the owner lead to three events, so not each call is a broadcast of its own. The
  // score still arrives complete, 10 + 3 = 13.
  EXPECT_EQ(scoreChanges, 3) << "one for each broadcast of the counters";

  owner.fragsCount = 299;
  owner.HandleMakeKill();
  sim.RunFor(0.3);
  EXPECT_EQ(owner.fragsCount, 300);
  // Frags travel in one byte: the owner goes from 299 to 300, and the others receive 300 - 256 =
  // 44.
  EXPECT_EQ(Copy(1, id)->fragsCount, 300 - 256);

  // Set below the full 70 on the owner, so that the reset has something to restore.
  owner.playerInfo.hitPoints = 20;
  owner.ResetOnPlayAgain();
  sim.RunFor(0.3);
  for (size_t i : {0, 1, 2}) {
    const CharacterMotor& copy = *Copy(i, id);
    EXPECT_EQ(copy.playerInfo.hitPoints, 70) << "client " << i;
    EXPECT_EQ(copy.fragsCount + copy.playerInfo.killAssistsCount + copy.playerInfo.deathCount, 0)
        << "client " << i;
    EXPECT_EQ(copy.playerInfo.score, 0) << "client " << i;
  }
}

TEST_F(CharacterRoom, OurPlayerTellsAJoiningCharactersOwnerItsHealthFragsAndScore) {
  for (size_t i = 0; i < sim.Size(); ++i) AddMatchController(i);
  const int ours = SpawnOwnersRooster(Vec3(0, 0.05f, 0));
  // Client 2 spawns this one, so it is the newcomer's owner. The pointer belongs to client 2's
  // world and serves below only to get the view id.
  engine::GameObject* theirs =
      sim.Client(2).Instantiate("Rooster", Vec3(4, 0.05f, 0), engine::Quat::Identity(), 0,
                                {static_cast<uint8_t>(core::TeamID::TeamA), 0, 0, 0, 0});
  ASSERT_NE(theirs, nullptr);
  sim.RunFor(0.5);
  CharacterMotor& owner = *Copy(0, ours);
  // What the others' copies do not know yet: their counters are not synchronised.
  owner.playerInfo.hitPoints = 42;
  owner.fragsCount = 7;
  owner.playerInfo.score = 400;

  // The argument has to be client 0's own copy of the newcomer, as the call runs in client 0's
  // world.
  owner.OnNewPlayerJoined(*Copy(0, theirs->GetComponent<service::NetViewComponent>()->viewId));
  sim.RunFor(0.3);
  const CharacterMotor& atTheJoiner = *Copy(2, ours);
  EXPECT_EQ(atTheJoiner.playerInfo.hitPoints, 42);
  EXPECT_EQ(atTheJoiner.fragsCount, 7);
  EXPECT_EQ(atTheJoiner.playerInfo.score, 400);
  // The 7 was written straight into the owner's field, so client 1 could have learned of it only
  // if the answer had gone to everyone.
  EXPECT_EQ(Copy(1, ours)->fragsCount, 0) << "only the joining player hears it";
}

}  // namespace
}  // namespace charactertest
