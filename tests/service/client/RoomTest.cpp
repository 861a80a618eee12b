/*
 * Checks what the members of a room agree on: who is in it, who is master, who owns the scene
 * objects, and the room's properties. All three clients are in the room when a test starts; the
 * test then acts through one of them and looks for the effect on the others. Client handlers are
 * subscribed before the action whose events they record, so that no event is missed. Short RunFor
 * calls give messages time to cross links that take 30 to 40 ms each way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "service/Protocol.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "service/client/Probe.h"
#include "support/Simulation.h"

namespace service {
namespace {

using ::testing::HasSubstr;

// Ann (actor 1, master), Bob (2) and Cid (3) in one room.
class ClientRoom : public ::testing::Test {
 protected:
  // The tests count on clients joining in index order, so that client i is actor i + 1.
  ClientRoom() : sim(RoomOptionsFor(3)) { sim.AllInRoom("Game1"); }

  NetworkClient& ann() { return sim.Client(0); }
  NetworkClient& bob() { return sim.Client(1); }
  NetworkClient& cid() { return sim.Client(2); }

  sim::Simulation sim;
};

TEST_F(ClientRoom, PlayersHaveActorNumbersAndNicknamesEverywhere) {
  for (size_t i = 0; i < sim.Size(); ++i) {
    const std::vector<PlayerInfo>& players = sim.Client(i).Players();
    ASSERT_EQ(players.size(), 3u);
    // The list is in actor order on every client and includes the client itself. Default nicknames
    // count from 0 while actors count from 1, so actor 1 is "Player0".
    EXPECT_EQ(players[0], (PlayerInfo{1, "Player0"}));
    EXPECT_EQ(players[2], (PlayerInfo{3, "Player2"}));
    EXPECT_EQ(sim.Client(i).LocalActor(), static_cast<int32_t>(i + 1));
    EXPECT_EQ(sim.Client(i).MasterClientActor(), 1);
  }
  bob().SetNickname("Bob");
  sim.RunFor(0.1);
  EXPECT_EQ(cid().FindPlayer(2)->nickname, "Bob");
  EXPECT_EQ(bob().FindPlayer(2)->nickname, "Bob");
}

TEST_F(ClientRoom, WhenTheMasterLeavesTheNextActorTakesOverItsDutiesAndSceneObjects) {
  engine::GameObject* ball = ann().InstantiateSceneObject("Ball", {1, 0, 0}, {});
  ASSERT_NE(ball, nullptr);
  // The id is read from the object and not written out, since it is needed to find the same object
  // on the other clients.
  const int32_t viewId = ball->GetComponent<NetViewComponent>()->ViewId();
  ASSERT_TRUE(sim.RunUntil([&] { return bob().FindView(viewId) && cid().FindView(viewId); }));
  std::vector<int32_t> switched;
  auto onSwitch = cid().MasterClientSwitched.Subscribe([&](int32_t actor) { switched.push_back(actor); });
  std::vector<int> newOwners;
  // Packs both actors into one number: new owner 2 after owner 1 gives 2 * 10 + 1 = 21. This stays
  // readable only while actor numbers are single digits.
  auto onOwner = bob().FindView(viewId)->OwnershipChanged.Subscribe(
      [&](int owner, int previous) { newOwners.push_back(owner * 10 + previous); });

  ASSERT_TRUE(ann().LeaveRoom());
  ASSERT_TRUE(sim.RunUntil([&] { return bob().IsMasterClient(); }));
  // The wait above ends when Bob knows he is master; Cid hears of it over his own link and may
  // need a little longer.
  sim.RunFor(0.1);

  // Comparing the whole list also rules out a second switch event.
  EXPECT_EQ(switched, std::vector<int32_t>{2});
  EXPECT_EQ(cid().MasterClientActor(), 2);
  EXPECT_FALSE(cid().IsMasterClient());
  EXPECT_EQ(newOwners, std::vector<int>{21});
  for (NetworkClient* client : {&bob(), &cid()}) {
    NetViewComponent* view = client->FindView(viewId);
    ASSERT_NE(view, nullptr) << "scene objects stay when their master leaves";
    EXPECT_EQ(view->OwnerActor(), 2);
    EXPECT_TRUE(view->IsSceneObject());
  }
  EXPECT_TRUE(bob().FindView(viewId)->IsOwnedLocally());
  EXPECT_EQ(ann().FindView(viewId), nullptr) << "the room's objects go with the room";

  // Only the new master spawns scene objects now.
  EXPECT_EQ(cid().InstantiateSceneObject("Ball", {}, {}), nullptr);
  EXPECT_NE(bob().InstantiateSceneObject("Ball", {}, {}), nullptr);
}

TEST_F(ClientRoom, AKickFromANonMasterIsRefusedAndTheMastersKickRemovesThePlayer) {
  std::optional<Refused> refused;
  auto onRefused = bob().RequestRefused.Subscribe([&](const Refused& r) { refused = r; });
  // Returns true although Bob isn't master: the client passes the request on and the relay decides
  // by role.
  ASSERT_TRUE(bob().Kick(3));
  ASSERT_TRUE(sim.RunUntil([&] { return refused.has_value(); }));
  EXPECT_EQ(refused->request, MessageKind::Kick);
  EXPECT_EQ(refused->code, RefusalCode::NotMaster);
  // Leaves time for a kick carried out by mistake to show before Cid's membership is checked.
  sim.RunFor(0.1);
  EXPECT_TRUE(cid().InRoom());
  EXPECT_EQ(ann().Players().size(), 3u);

  // The optional keeps "no event yet" apart from an event that reports false; LeftRoom passes true
  // when the player was kicked.
  std::optional<bool> kicked;
  auto onLeft = cid().LeftRoom.Subscribe([&](bool k) { kicked = k; });
  std::vector<int32_t> gone;
  auto onGone = bob().PlayerLeft.Subscribe([&](const PlayerInfo& p) { gone.push_back(p.actor); });
  ASSERT_TRUE(ann().Kick(3));
  ASSERT_TRUE(sim.RunUntil([&] { return kicked.has_value() && !gone.empty(); }));
  EXPECT_TRUE(*kicked);
  // A kick ends only the room membership; Cid's connection stays up.
  EXPECT_EQ(cid().State(), ClientState::ConnectedToMaster);
  EXPECT_EQ(gone, std::vector<int32_t>{3});
  EXPECT_EQ(bob().Players().size(), 2u);
}

TEST_F(ClientRoom, RoomPropertiesChangeHereAtOnceAndEverywhereSoon) {
  std::vector<std::string> changedKeys;
  // Collects the keys handed to the event, which must be just the changed "st".
  auto onChange = cid().RoomPropertiesChanged.Subscribe([&](const PropertyTable& changes) {
    for (const Property& p : changes) changedKeys.push_back(p.key);
  });
  ASSERT_TRUE(ann().SetRoomProperties({{"st", Value(std::string("12.5"))}}));
  // Read before any simulated time has passed, so Ann's own copy changes without waiting for the
  // relay.
  EXPECT_EQ(*ann().CurrentRoom()->properties.Find("st"), Value(std::string("12.5")));
  ASSERT_TRUE(sim.RunUntil([&] { return !changedKeys.empty(); }));
  EXPECT_EQ(changedKeys, std::vector<std::string>{"st"});
  EXPECT_EQ(*bob().CurrentRoom()->properties.Find("st"), Value(std::string("12.5")));
}

}  // namespace
}  // namespace service
