/*
 * Checks the relay's rules for spawned views: who may spawn, destroy or take one over, what a
 * departure does to them, what a late joiner receives and how much a room buffers. Most tests
 * start with Ann, Bob and Cid in one room as actors 1, 2 and 3, Ann being the master client. They
 * Run one client's message, then read the inboxes, which keep filling until ClearAll. A view's
 * creator and current owner can differ after a takeover, and this decides who may destroy it and
 * where it goes when its holder leaves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "service/RoomOfThree.h"

namespace service {
namespace {

using ::testing::HasSubstr;

using Objects = RoomOfThree;

TEST_F(Objects, ASpawnReachesTheOthersStampedWithItsSender) {
  Run(bob, Character(2000));
  Spawned expected{.sender = 2,
                   .viewId = 2000,
                   .owner = 2,
                   .templateName = "Player",
                   .position = {1, 2, 3},
                   .rotation = {0, 0.5f, 0, 0.5f},
                   .group = 0,
                   .sceneObject = false,
                   .ownership = OwnershipMode::Fixed,
                   .data = {1, 2, 3, 4, 5}};
  EXPECT_EQ(ann.Last<Spawned>(), expected);
  EXPECT_EQ(cid.Last<Spawned>(), expected);
  // The sender gets no echo of its own spawn, and an empty inbox also rules out a refusal.
  EXPECT_TRUE(bob.Inbox().empty());
}

TEST_F(Objects, SpawnRefusals) {
  Run(bob, Character(2000));
  struct Case {
    FakeClient* sender;
    Spawn spawn;
    RefusalCode code;
    const char* reason;
  };
  // Cid's case shows the order of the checks: 2000 lies outside actor 3's range as well, yet the
  // answer is ViewExists, so an id in use is reported before one out of range. An actor's range
  // starts at its number times 1000; ids 1 to 999 are for scene objects, tested just outside both
  // ends with 0 and 1000.
  const Case cases[] = {
      {&bob, Character(2000), RefusalCode::ViewExists, "view id 2000 is already in use"},
      {&cid, Character(2000), RefusalCode::ViewExists, "already in use"},
      {&bob, Character(1000), RefusalCode::ViewOutOfRange, "actor 2 spawns view ids 2000 to 2999"},
      {&bob, Character(-5), RefusalCode::ViewOutOfRange, "2000 to 2999"},
      {&bob, Thing(5, OwnershipMode::Takeover), RefusalCode::NotMaster,
       "only the master client spawns scene objects"},
      {&ann, Thing(0, OwnershipMode::Takeover), RefusalCode::ViewOutOfRange, "scene view ids are 1 to 999"},
      {&ann, Thing(1000, OwnershipMode::Takeover), RefusalCode::ViewOutOfRange,
       "scene view ids are 1 to 999"},
  };
  for (const Case& c : cases) {
    ClearAll();
    Run(*c.sender, c.spawn);
    Refused refused = c.sender->Last<Refused>();
    EXPECT_EQ(refused.request, MessageKind::Spawn);
    EXPECT_EQ(refused.code, c.code) << c.reason;
    EXPECT_EQ(refused.subject, c.spawn.viewId);
    EXPECT_THAT(refused.reason, HasSubstr(c.reason));
    for (FakeClient* other : {&ann, &bob, &cid}) EXPECT_EQ(other->Count<Spawned>(), 0u);
  }
}

TEST_F(Objects, OnlyTheOwnerDestroysAndTheMasterDestroysSceneObjects) {
  Run(bob, Character(2000));
  Run(ann, Thing(5, OwnershipMode::Takeover));
  Run(cid, RequestOwnership{.viewId = 5, .reason = OwnershipReason::Take});
  Run(ann, Character(1000));
  ClearAll();

  Run(cid, Destroy{.viewId = 2000});
  EXPECT_EQ(cid.Last<Refused>().code, RefusalCode::NotOwner);
  EXPECT_EQ(cid.Last<Refused>().reason, "view 2000 belongs to actor 2");
  Run(ann, Destroy{.viewId = 2000});
  EXPECT_EQ(ann.Last<Refused>().code, RefusalCode::NotOwner);
  EXPECT_EQ(bob.Count<Destroyed>(), 0u);
  Run(ann, Destroy{.viewId = 77});
  EXPECT_EQ(ann.Last<Refused>().code, RefusalCode::UnknownView);
  EXPECT_EQ(ann.Last<Refused>().reason, "no view 77 in this room");

  Run(bob, Destroy{.viewId = 2000});
  EXPECT_EQ(ann.Last<Destroyed>(), (Destroyed{.sender = 2, .viewId = 2000}));
  EXPECT_EQ(cid.Last<Destroyed>().viewId, 2000);
  EXPECT_EQ(bob.Count<Destroyed>(), 0u);

  // The scene object is Cid's now, yet the master may still remove it.
  Run(ann, Destroy{.viewId = 5});
  EXPECT_EQ(cid.Last<Destroyed>(), (Destroyed{.sender = 1, .viewId = 5}));
  // The view is gone, so the lookup fails before ownership is considered: UnknownView, not
  // NotOwner.
  Run(bob, Destroy{.viewId = 5});
  EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::UnknownView);
}

// Cid plays a hostile client: it asks for the master client's scene object and for a car Bob is driving,
// then tries to remove a crate of Ann's it took over. The scene object stays the master's, the car its
// driver's, and the crate stays in the room.
TEST_F(Objects, NobodyStealsTheMastersObjectsOrRemovesWhatItTookOver) {
  Run(ann, Thing(5, OwnershipMode::Takeover));
  Run(ann, Thing(6, OwnershipMode::Boarding));
  Run(bob, RequestOwnership{.viewId = 6, .reason = OwnershipReason::Boarding});
  Run(ann, Thing(1001, OwnershipMode::Takeover, false));
  ClearAll();

  // View 5 has the same Takeover mode as the crate 1001, which Cid gets below; being the master
  // client's scene object is what makes the difference.
  Run(cid, RequestOwnership{.viewId = 5, .reason = OwnershipReason::Take});
  EXPECT_EQ(cid.Last<Refused>().code, RefusalCode::OwnershipDenied);
  Run(cid, RequestOwnership{.viewId = 6, .reason = OwnershipReason::Take});
  EXPECT_EQ(cid.Last<Refused>().code, RefusalCode::OwnershipDenied);
  EXPECT_EQ(ann.Count<OwnerChanged>(), 0u);

  Run(cid, RequestOwnership{.viewId = 1001, .reason = OwnershipReason::Take});
  EXPECT_EQ(ann.Last<OwnerChanged>().owner, 3);
  // Cid fails on each for its own reason: 5 is still Ann's, 6 is Bob's, and 1001 is Cid's but was
  // created by Ann. Holding a view by takeover doesn't give the right to destroy it.
  for (int32_t viewId : {5, 6, 1001}) {
    Run(cid, Destroy{.viewId = viewId});
    EXPECT_EQ(cid.Last<Refused>().code, RefusalCode::NotOwner) << viewId;
  }
  EXPECT_EQ(ann.Count<Destroyed>(), 0u);
  EXPECT_EQ(bob.Count<Destroyed>(), 0u);
  // The crate's creator still may.
  Run(ann, Destroy{.viewId = 1001});
  EXPECT_EQ(cid.Last<Destroyed>().viewId, 1001);
}

TEST_F(Objects, OwnershipRequestsFollowTheViewsMode) {
  struct Case {
    OwnershipMode mode;
    OwnershipReason reason;
    bool granted;
  };
  const Case cases[] = {
      {OwnershipMode::Fixed, OwnershipReason::Take, false},
      {OwnershipMode::Fixed, OwnershipReason::Boarding, false},
      {OwnershipMode::Takeover, OwnershipReason::Take, true},
      {OwnershipMode::Takeover, OwnershipReason::Boarding, true},
      {OwnershipMode::Boarding, OwnershipReason::Take, false},
      {OwnershipMode::Boarding, OwnershipReason::Boarding, true},
  };
  // Incremented before use, so the cases run on views 1001 to 1006, all in Ann's range. A fresh
  // view for each keeps one grant from affecting the next.
  int32_t viewId = 1000;
  for (const Case& c : cases) {
    // Not a scene object, so the mode and the reason alone decide.
    Run(ann, Thing(++viewId, c.mode, false));
    ClearAll();
    Run(bob, RequestOwnership{.viewId = viewId, .reason = c.reason});
    if (c.granted) {
      for (FakeClient* client : {&ann, &bob, &cid}) {
        EXPECT_EQ(client->Last<OwnerChanged>(),
                  (OwnerChanged{.viewId = viewId, .owner = 2, .previousOwner = 1}));
      }
    } else {
      EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::OwnershipDenied);
      EXPECT_EQ(bob.Last<Refused>().subject, viewId);
      EXPECT_EQ(ann.Count<OwnerChanged>(), 0u);
    }
  }
  ClearAll();
  // View 1001 was the first Fixed case, which got refused. Asking for a view one already owns
  // brings neither a change nor a refusal.
  Run(ann, RequestOwnership{.viewId = 1001, .reason = OwnershipReason::Take});  // already Ann's
  EXPECT_TRUE(ann.Inbox().empty());
  Run(ann, RequestOwnership{.viewId = 404, .reason = OwnershipReason::Take});
  EXPECT_EQ(ann.Last<Refused>().code, RefusalCode::UnknownView);
}

// Runs the relay with an ownership policy that records each request and grants only those of actor
// 3.
class CustomPolicy : public RoomOfThree {
 protected:
  // The lambda is handed to the base before asked is constructed, so the policy must not be called
  // until construction is over.
  CustomPolicy()
      : RoomOfThree(RelaySettings{.ownershipPolicy = [this](const OwnershipRequest& request) {
          asked.push_back(request);
          return request.requester == 3;
        }}) {}
  std::vector<OwnershipRequest> asked;
};

TEST_F(CustomPolicy, DecidesEveryRequest) {
  // The standard rules refuse both kinds of request for a Fixed view; that Cid gets it below shows
  // the policy replaces those rules instead of adding to them.
  Run(ann, Thing(5, OwnershipMode::Fixed));
  Run(bob, RequestOwnership{.viewId = 5, .reason = OwnershipReason::Boarding});
  Run(cid, RequestOwnership{.viewId = 5, .reason = OwnershipReason::Take});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].viewId, 5);
  EXPECT_EQ(asked[0].owner, 1);
  EXPECT_EQ(asked[0].requester, 2);
  EXPECT_TRUE(asked[0].sceneObject);
  EXPECT_EQ(asked[0].mode, OwnershipMode::Fixed);
  EXPECT_EQ(asked[0].reason, OwnershipReason::Boarding);
  EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::OwnershipDenied);
  EXPECT_EQ(ann.Last<OwnerChanged>().owner, 3);
}

TEST_F(Objects, ALeaversObjectsAreDestroyedAndWhatItHeldGoesBack) {
  Run(bob, Character(2000));
  // A scene object is held by boarding only: nobody takes the master client's objects.
  Run(ann, Thing(5, OwnershipMode::Boarding));
  Run(ann, Thing(1001, OwnershipMode::Takeover, false));
  Run(bob, RequestOwnership{.viewId = 5, .reason = OwnershipReason::Boarding});
  Run(bob, RequestOwnership{.viewId = 1001, .reason = OwnershipReason::Take});
  ClearAll();

  Run(bob, LeaveRoom{});
  for (FakeClient* client : {&ann, &cid}) {
    // The order is checked too: the departure first, then the loss of Bob's own character, then
    // the views he only held, which go back to Ann, the creator of both.
    EXPECT_EQ(client->Kinds(), (std::vector{MessageKind::PlayerLeft, MessageKind::Destroyed,
                                            MessageKind::OwnerChanged, MessageKind::OwnerChanged}));
    EXPECT_EQ(client->Last<Destroyed>(), (Destroyed{.sender = 2, .viewId = 2000}));
    std::vector<OwnerChanged> changes = client->All<OwnerChanged>();
    EXPECT_EQ(changes[0], (OwnerChanged{.viewId = 5, .owner = 1, .previousOwner = 2}));
    EXPECT_EQ(changes[1], (OwnerChanged{.viewId = 1001, .owner = 1, .previousOwner = 2}));
  }
}

TEST_F(Objects, ALeavingMasterHandsOverSceneObjectsAndItsDuties) {
  Run(ann, Character(1000));
  // Fixed mode refuses requests, but it doesn't stop the handover when the owner leaves.
  Run(ann, Thing(5, OwnershipMode::Fixed));
  Run(ann, Thing(6, OwnershipMode::Fixed));
  ClearAll();

  Run(ann, LeaveRoom{});
  EXPECT_EQ(bob.Kinds(),
            (std::vector{MessageKind::PlayerLeft, MessageKind::MasterChanged, MessageKind::Destroyed,
                         MessageKind::OwnerChanged, MessageKind::OwnerChanged}));
  EXPECT_EQ(cid.Last<MasterChanged>().master, 2);
  EXPECT_EQ(cid.Last<Destroyed>().viewId, 1000);
  EXPECT_EQ(cid.All<OwnerChanged>()[0], (OwnerChanged{.viewId = 5, .owner = 2, .previousOwner = 1}));
  EXPECT_EQ(cid.All<OwnerChanged>()[1], (OwnerChanged{.viewId = 6, .owner = 2, .previousOwner = 1}));

  ClearAll();
  // Cid is neither master nor owner, so both are refused; the same two from Bob go through, which
  // shows that the ownership and the right to spawn scene objects have both moved.
  Run(cid, Destroy{.viewId = 6});
  Run(cid, Thing(7, OwnershipMode::Fixed));
  EXPECT_EQ(cid.All<Refused>().size(), 2u);
  Run(bob, Destroy{.viewId = 6});
  Run(bob, Thing(7, OwnershipMode::Fixed));
  EXPECT_EQ(bob.Count<Refused>(), 0u);
  EXPECT_EQ(cid.Last<Destroyed>().viewId, 6);
  EXPECT_EQ(cid.Last<Spawned>().viewId, 7);
}

TEST_F(Objects, ALateJoinerGetsEveryLiveObjectWithItsCurrentOwner) {
  Run(ann, Character(1000));
  Run(ann, Thing(5, OwnershipMode::Boarding));
  Run(bob, Character(2000));
  Run(cid, Character(3000));
  Run(cid, RequestOwnership{.viewId = 5, .reason = OwnershipReason::Boarding});
  Run(cid, Destroy{.viewId = 3000});

  FakeClient& dan = relay.Connect("Dan");
  Run(dan, JoinRoom{.name = "Game1"});
  // No OwnerChanged follows the spawns: each one already carries the current owner.
  EXPECT_EQ(dan.Kinds(), (std::vector{MessageKind::Joined, MessageKind::Spawned, MessageKind::Spawned,
                                      MessageKind::Spawned}));
  std::vector<Spawned> spawned = dan.All<Spawned>();
  EXPECT_EQ(spawned[0], SpawnedOf(NetObject{.viewId = 1000,
                                            .creator = 1,
                                            .owner = 1,
                                            .templateName = "Player",
                                            .position = {1, 2, 3},
                                            .rotation = {0, 0.5f, 0, 0.5f},
                                            .group = 0,
                                            .sceneObject = false,
                                            .ownership = OwnershipMode::Fixed,
                                            .data = {1, 2, 3, 4, 5}}));
  // The objects come in the order they were spawned, 1000, 5, 2000, not by id. View 5 names Ann,
  // its creator, as sender and Cid, who boarded it, as owner.
  EXPECT_EQ(spawned[1].viewId, 5);
  EXPECT_EQ(spawned[1].sender, 1);
  EXPECT_EQ(spawned[1].owner, 3);
  EXPECT_EQ(spawned[2].viewId, 2000);
}

TEST(ObjectLimits, ARoomBuffersALimitedNumberOfSpawnsAndCalls) {
  FakeRelay relay(RelaySettings{.maxBufferedPerRoom = 2});
  FakeClient& ann = relay.ConnectInRoom("Ann", "Game1");
  for (int32_t viewId : {1000, 1001, 1002}) ann.Send(Spawn{.viewId = viewId, .templateName = "Player"});
  // Buffered calls draw on the same count as spawns, so this one finds the room full even though
  // it is the first call.
  ann.Send(
      Call{.viewId = 1000, .method = "A", .target = CallTarget::AllBuffered, .targetActor = 0, .args = {}});
  relay.Pump();
  std::vector<Refused> refused = ann.All<Refused>();
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].code, RefusalCode::BufferFull);
  EXPECT_EQ(refused[0].subject, 1002);
  EXPECT_EQ(refused[0].reason, "the room keeps at most 2 spawns and buffered calls");
  EXPECT_EQ(refused[1].request, MessageKind::Call);

  // Destroying 1001 frees a place and 1002 takes it. The inbox wasn't cleared, so a total still at
  // 2 means no new refusal.
  ann.Send(Destroy{.viewId = 1001});
  ann.Send(Spawn{.viewId = 1002, .templateName = "Player"});
  relay.Pump();
  EXPECT_EQ(ann.Count<Refused>(), 2u);
}

// A player buffering large calls on its own character, as a hostile client would: the relay keeps only
// one sender's share of them, the room's buffer stays within its bytes, the spawn of another character is
// not refused, a late joiner gets what is kept, and the leaver's calls go with its character.
TEST(ObjectLimits, BufferedCallsAreBoundedByBytesAndNeverRefuseASpawn) {
  FakeRelay relay(
      RelaySettings{.maxBufferedBytesPerRoom = 40 * 1024, .maxBufferedBytesPerSender = 16 * 1024});
  FakeClient& ann = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& eve = relay.ConnectInRoom("Eve", "Game1");
  FakeClient& bob = relay.ConnectInRoom("Bob", "Game1");
  eve.Send(Spawn{.viewId = 2000, .templateName = "Player"});
  bob.Send(Spawn{.viewId = 3000, .templateName = "Player"});
  relay.Pump();
  // Sends each call as its own datagram and pumps once at the end; the view need not be the
  // sender's own, as Ann and Cid use it on Bob's.
  auto fill = [&](FakeClient& sender, int32_t viewId, int count) {
    for (int i = 0; i < count; ++i) {
      sender.Send(Call{
          .viewId = viewId, .method = "Fill", .target = CallTarget::AllBuffered, .args = {Bytes(3500, 1)}});
    }
    relay.Pump();
  };
  fill(eve, 2000, 30);
  const std::vector<Refused> refused = eve.All<Refused>();
  // Four payloads make 14000 bytes, within 16384, and a fifth would make 17500. So 30 - 4 = 26
  // calls are refused.
  ASSERT_EQ(refused.size(), 26u) << "four calls of about 3.5 KB fit a 16 KiB share";
  EXPECT_EQ(refused[0].code, RefusalCode::BufferFull);
  EXPECT_EQ(refused[0].reason, "a player keeps at most 16384 bytes of buffered calls in a room");

  // The others' calls fill the room up to its bytes; a character still spawns.
  fill(bob, 3000, 4);
  // Eve and Bob have four calls each, 28000 bytes of payload. Three of Ann's bring it to 38500 and
  // a fourth to 42000, over 40960; with 14000 she is still within her own share, so the refusal
  // names the room's limit.
  fill(ann, 3000, 4);
  EXPECT_EQ(ann.Last<Refused>().reason, "the room keeps at most 40960 bytes of buffered calls");
  ann.Send(Spawn{.viewId = 1000, .templateName = "Player"});
  relay.Pump();
  EXPECT_EQ(ann.Last<Refused>().reason, "the room keeps at most 40960 bytes of buffered calls")
      << "no new refusal";

  FakeClient& cid = relay.ConnectInRoom("Cid", "Game1");
  size_t joinerBytes = 0;
  for (const Datagram& datagram : relay.Wire()) {
    if (datagram.peer == cid.Peer()) joinerBytes += datagram.bytes.size();
  }
  EXPECT_LT(joinerBytes, 45u * 1024) << "the late joiner receives what the room keeps, no more";

  // Eve leaves: what she buffered goes with her character, and there is room for more again.
  eve.Send(LeaveRoom{});
  relay.Pump();
  // Without Eve's 14000 bytes the room holds 24500; Cid's four calls bring it back to 38500, under
  // the limit.
  fill(cid, 3000, 4);
  EXPECT_EQ(cid.Count<Refused>(), 0u);
}

}  // namespace
}  // namespace service
