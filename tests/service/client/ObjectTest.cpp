/*
 * Checks networked objects across clients: spawns, buffered calls, destruction, ownership and
 * views placed in a scene. An object exists at its creator as soon as Instantiate returns and
 * reaches the others only while the simulation runs, so tests call AwaitView or RunFor before
 * looking at another client. View ids follow the creator: actor 1's spawns count from 1001 and
 * actor 2's from 2001, while the scene's placed view is 1. The probe logs record what each world
 * saw, and comparing them checks order as well as content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "service/client/NetValueCodec.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "service/client/Probe.h"
#include "support/Simulation.h"

namespace service {
namespace {

using ::testing::ElementsAre;

// Ann (actor 1, master) and Bob (2) in room "Game1"; Cid connected outside it.
class ClientObjects : public ::testing::Test {
 protected:
  ClientObjects() : sim(RoomOptionsFor(3)) {
    for (size_t i = 0; i < 3; ++i) sim.Connect(i);
    // The order fixes the actor numbers: Ann creates the room and becomes actor 1, Bob joins next
    // as actor 2. Cid stays out so that tests can bring him in as a late joiner.
    sim.CreateRoom(0, "Game1");
    sim.JoinRoom(1, "Game1");
  }

  NetworkClient& ann() { return sim.Client(0); }
  NetworkClient& bob() { return sim.Client(1); }
  NetworkClient& cid() { return sim.Client(2); }

  static NetViewComponent& ViewOf(engine::GameObject* object) {
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<NetViewComponent>();
  }
  // Runs until client i has the view (or fails the test).
  void AwaitView(size_t i, int32_t viewId) {
    EXPECT_TRUE(sim.RunUntil([&] { return sim.Client(i).FindView(viewId) != nullptr; }))
        << "client " << i << " never got view " << viewId;
  }

  sim::Simulation sim;
};

TEST_F(ClientObjects, ASpawnIsBuiltOnEveryClientWithItsOwnerAndSpawnData) {
  NetViewComponent& mine = ViewOf(bob().Instantiate("Crate", {1, 2, 3}, {}, 0, {1, 2, 3, 4, 5}));
  // The id is already final although no simulation step has run, so the client assigns it without
  // asking the relay.
  EXPECT_EQ(mine.ViewId(), 2001);
  EXPECT_TRUE(mine.IsOwnedLocally());
  EXPECT_FALSE(mine.IsSceneObject());
  AwaitView(0, 2001);

  NetViewComponent& copy = *ann().FindView(2001);
  EXPECT_EQ(copy.OwnerActor(), 2);
  EXPECT_EQ(copy.CreatorActor(), 2);
  EXPECT_FALSE(copy.IsOwnedLocally());
  EXPECT_EQ(copy.SpawnData(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(copy.TemplateName(), "Crate");
  EXPECT_EQ(copy.transform().position(), engine::Vec3(1, 2, 3));
  EXPECT_THAT(LogOf(sim, 0), ElementsAre("spawn 2001")) << "the probe woke with its view set";
}

TEST_F(ClientObjects, ALateJoinerGetsSpawnsAndBufferedCallsInTheirOrderButNothingOfDestroyedObjects) {
  NetViewComponent& ball = ViewOf(ann().Instantiate("Ball", {}, {}));
  ball.RPC("Note", core::RpcTarget::AllBuffered, std::string("first"));
  // The pauses fix the order in which the relay hears the two senders. Ann and Bob use separate
  // links, so without them "first", "second" and "third" could arrive in another order.
  sim.RunFor(0.1);
  NetViewComponent& crate = ViewOf(bob().Instantiate("Crate", {}, {}, 0, {9, 8}));
  crate.RPC("Note", core::RpcTarget::AllBuffered, std::string("second"));
  // Goes to those in the room now and isn't buffered, so it must be missing from Cid's log.
  crate.RPC("Note", core::RpcTarget::Others, std::string("not kept"));
  sim.RunFor(0.1);
  ball.RPC("Note", core::RpcTarget::AllBuffered, std::string("third"));
  // Ann's second spawn, hence 1002. After the destroy, neither its spawn nor its buffered call may
  // reach Cid.
  NetViewComponent& doomed = ViewOf(ann().Instantiate("Ball", {}, {}));
  doomed.RPC("Note", core::RpcTarget::AllBuffered, std::string("gone"));
  sim.RunFor(0.1);
  ASSERT_TRUE(ann().Destroy(doomed));
  sim.RunFor(0.2);

  ASSERT_TRUE(sim.JoinRoom(2, "Game1"));
  sim.RunFor(0.2);
  // "third" belongs to 1001 but comes after the spawn of 2001, so the replay keeps the order
  // across objects and doesn't group calls by object.
  EXPECT_THAT(LogOf(sim, 2), ElementsAre("spawn 1001", "1001 Note first@1", "spawn 2001",
                                         "2001 Note second@2", "1001 Note third@1"));
  EXPECT_EQ(cid().FindView(2001)->SpawnData(), (std::vector<uint8_t>{9, 8}));
  EXPECT_EQ(cid().FindView(1002), nullptr);
  EXPECT_EQ(bob().FindView(1002), nullptr) << "the destroy reached everyone";
}

TEST_F(ClientObjects, ALeavingPlayersObjectsDisappearEverywhere) {
  ASSERT_TRUE(sim.JoinRoom(2, "Game1"));
  ViewOf(bob().Instantiate("Crate", {}, {}));
  ViewOf(ann().Instantiate("Crate", {}, {}));
  // Cid must have both objects first; otherwise a missing 2001 later could simply mean that it
  // never arrived.
  AwaitView(2, 2001);
  AwaitView(2, 1001);

  ASSERT_TRUE(bob().LeaveRoom());
  ASSERT_TRUE(
      sim.RunUntil([&] { return ann().FindView(2001) == nullptr && cid().FindView(2001) == nullptr; }));
  EXPECT_EQ(bob().FindView(2001), nullptr);
  // Bob loses Ann's object as well, because he has left the room it lives in, while Cid keeps it.
  EXPECT_EQ(bob().FindView(1001), nullptr);
  EXPECT_NE(cid().FindView(1001), nullptr);
}

TEST_F(ClientObjects, DestroyingSomeoneElsesObjectIsRefusedAndChangesNothing) {
  ASSERT_TRUE(sim.JoinRoom(2, "Game1"));
  ViewOf(ann().Instantiate("Crate", {}, {}));
  AwaitView(2, 1001);

  // The client refuses this by itself. SendRaw below goes past that check, so the NotOwner answer
  // comes from the relay's own rule.
  EXPECT_FALSE(cid().Destroy(*cid().FindView(1001)));
  std::optional<Refused> refused;
  auto onRefused = cid().RequestRefused.Subscribe([&](const Refused& r) { refused = r; });
  sim.SendRaw(2, service::Destroy{.viewId = 1001});
  ASSERT_TRUE(sim.RunUntil([&] { return refused.has_value(); }));
  EXPECT_EQ(refused->request, MessageKind::Destroy);
  EXPECT_EQ(refused->code, RefusalCode::NotOwner);
  // Leaves time for a destroy passed on by mistake to arrive, so that the check on all three
  // clients means something.
  sim.RunFor(0.2);
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(sim.Client(i).FindView(1001), nullptr) << "client " << i;
}

// The Ball's template hands it over to whoever asks; the Crate has no NetView of its own and stays fixed.
TEST_F(ClientObjects, OwnershipMovesOnRequestOnlyWhereTheViewAllowsIt) {
  NetViewComponent& ball = ViewOf(ann().Instantiate("Ball", {}, {}));
  NetViewComponent& crate = ViewOf(ann().Instantiate("Crate", {}, {}));
  // The crate was spawned last, so once Bob has it he has the ball too.
  AwaitView(1, crate.ViewId());
  std::optional<Refused> refused;
  auto onRefused = bob().RequestRefused.Subscribe([&](const Refused& r) { refused = r; });
  std::vector<int> changes;
  // Stores new owner, then previous owner, so {2, 1} means one single change from Ann to Bob.
  auto onChange = ball.OwnershipChanged.Subscribe([&](int owner, int previous) {
    changes.push_back(owner);
    changes.push_back(previous);
  });

  bob().FindView(ball.ViewId())->RequestOwnership();
  bob().FindView(crate.ViewId())->RequestOwnership();
  // The two answers go to different clients: Ann's ball reports the change, Bob gets the refusal
  // for the crate.
  ASSERT_TRUE(sim.RunUntil([&] { return refused.has_value() && !changes.empty(); }));

  EXPECT_EQ(changes, (std::vector<int>{2, 1}));
  EXPECT_FALSE(ball.IsOwnedLocally());
  EXPECT_TRUE(bob().FindView(ball.ViewId())->IsOwnedLocally());
  EXPECT_EQ(refused->code, RefusalCode::OwnershipDenied);
  EXPECT_EQ(refused->subject, crate.ViewId());
  EXPECT_TRUE(crate.IsOwnedLocally());
}

TEST_F(ClientObjects, ASpawnOfAnUnknownTemplateIsRefusedHereAndSentNowhere) {
  EXPECT_EQ(ann().Instantiate("NoSuchThing", {}, {}), nullptr);
  EXPECT_EQ(cid().Instantiate("Crate", {}, {}), nullptr) << "not in a room";
  // Gives a stray spawn time to reach Bob, whose log must stay empty.
  sim.RunFor(0.2);
  EXPECT_TRUE(LogOf(sim, 1).empty());
}

TEST(ClientObjectRefusals, ASpawnTheRoomRefusesIsTakenOutAgainHere) {
  sim::SimulationOptions options = RoomOptionsFor(2);
  // The limit has to be set before the simulation is built from the options, which is why this
  // test doesn't use the fixture.
  options.relay.maxBufferedPerRoom = 2;
  sim::Simulation sim(options);
  ASSERT_TRUE(sim.AllInRoom("Game1"));
  std::optional<Refused> refused;
  auto onRefused = sim.Client(0).RequestRefused.Subscribe([&](const Refused& r) { refused = r; });
  // All three succeed locally, as 1001, 1002 and 1003. The relay has room for two, so it refuses
  // the third, and only 1003 is removed again.
  for (int i = 0; i < 3; ++i) ASSERT_NE(sim.Client(0).Instantiate("Crate", {}, {}), nullptr);
  ASSERT_TRUE(sim.RunUntil([&] { return refused.has_value(); }));
  sim.Step();

  EXPECT_EQ(refused->code, RefusalCode::BufferFull);
  EXPECT_EQ(refused->subject, 1003);
  EXPECT_EQ(sim.Client(0).FindView(1003), nullptr);
  EXPECT_EQ(sim.World(0).FindObjectsOfType<Probe>().size(), 2u);
  EXPECT_EQ(sim.World(1).FindObjectsOfType<Probe>().size(), 2u);
}

// The scene "Yard" places the match controller's view 1, owned by the master client.
TEST_F(ClientObjects, PlacedSceneViewsAreAnnouncedByTheMasterAndReachLateJoinersAfterTheirSceneLoads) {
  for (size_t i : {0, 1}) sim.Client(i).LoadLevel("Yard");
  sim.Step();
  NetViewComponent* controller = ann().FindView(1);
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->IsSceneObject());
  EXPECT_TRUE(controller->IsOwnedLocally());
  EXPECT_FALSE(bob().FindView(1)->IsOwnedLocally());
  EXPECT_EQ(bob().FindView(1)->OwnerActor(), 1);
  // Lets the master's announcement of view 1 reach the relay before Bob makes a call on it.
  sim.RunFor(0.2);

  bob().FindView(1)->RPC("Note", core::RpcTarget::AllBuffered, std::string("score"));
  // Cid loads the room's scene as soon as it is in; what the room sends meanwhile waits for it.
  auto onJoined = cid().JoinedRoom.Subscribe([&] { cid().LoadLevel("Yard"); });
  ASSERT_TRUE(sim.JoinRoom(2, "Game1"));
  sim.RunFor(0.2);

  // A single "spawn 1" shows that the announcement didn't build a second copy beside the one from
  // the scene. The call comes after it, although it was sent before Cid joined.
  EXPECT_THAT(LogOf(sim, 2), ElementsAre("spawn 1", "1 Note score@2"));
  EXPECT_THAT(LogOf(sim, 0), ElementsAre("spawn 1", "1 Note score@2"));
  EXPECT_EQ(cid().FindView(1)->OwnerActor(), 1);
}

}  // namespace
}  // namespace service
