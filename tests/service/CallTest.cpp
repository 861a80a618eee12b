/*
 * Checks how the relay passes calls and streamed states between three players in a room, and what
 * a player who joins later is sent. Ann, Bob and Cid are actors 1, 2 and 3, with Ann as master;
 * the fixture gives Ann view 1000 and Bob view 2000. Each test sends messages as one of them and
 * then reads the clients' inboxes. Calls may come from any player in the room, whereas states are
 * accepted from the view's owner alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "service/RoomOfThree.h"

namespace service {
namespace {

using ::testing::HasSubstr;

class Calls : public RoomOfThree {
 protected:
  Calls() {
    Run(ann, Character(1000));
    Run(bob, Character(2000));
    // Drops the messages caused by the setup, so inbox counts in the tests start from zero.
    ClearAll();
  }
  // The actor matters only for CallTarget::Player. The arguments are a float, an int32_t and a
  // string, so comparing a received call also shows that each kind arrives intact.
  static Call On(int32_t viewId, const std::string& method, CallTarget target, int32_t targetActor = 0) {
    return Call{.viewId = viewId,
                .method = method,
                .target = target,
                .targetActor = targetActor,
                .args = {12.5f, int32_t(2000), std::string("x")}};
  }
  std::vector<std::string> Methods(const FakeClient& client) {
    std::vector<std::string> out;
    for (const Called& c : client.All<Called>()) out.push_back(c.method);
    return out;
  }
};

TEST_F(Calls, EachTargetReachesItsPlayers) {
  struct Case {
    FakeClient* sender;
    CallTarget target;
    int32_t targetActor;
    std::vector<int32_t> receivers;
  };
  // All, Others and AllBuffered give the same receivers here, because the relay does not send the
  // call back to its sender. AllViaServer does, so Bob is among its receivers. A call to the
  // master or to a named player arrives even when that is the sender.
  const Case cases[] = {
      {&bob, CallTarget::All, 0, {1, 3}},         {&bob, CallTarget::Others, 0, {1, 3}},
      {&bob, CallTarget::AllBuffered, 0, {1, 3}}, {&bob, CallTarget::MasterClient, 0, {1}},
      {&ann, CallTarget::MasterClient, 0, {1}},   {&bob, CallTarget::Player, 3, {3}},
      {&bob, CallTarget::Player, 2, {2}},         {&bob, CallTarget::AllViaServer, 0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    ClearAll();
    // The view is Ann's in every case, so Bob's rows also show that calling a method does not
    // require owning the view.
    Run(*c.sender, On(1000, "DamageRPC", c.target, c.targetActor));
    std::vector<int32_t> receivers;
    for (FakeClient* client : {&ann, &bob, &cid}) {
      if (client->Count<Called>() == 0) continue;
      receivers.push_back(client->Actor());
      EXPECT_EQ(client->Last<Called>(), (Called{.sender = c.sender->Actor(),
                                                .viewId = 1000,
                                                .method = "DamageRPC",
                                                .args = {12.5f, int32_t(2000), std::string("x")}}));
    }
    EXPECT_EQ(receivers, c.receivers) << static_cast<int>(c.target);
  }
}

TEST_F(Calls, CallsOnMissingViewsOrToMissingPlayersAreRefused) {
  Run(bob, On(404, "DamageRPC", CallTarget::All));
  EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::UnknownView);
  EXPECT_EQ(bob.Last<Refused>().subject, 404);
  Run(bob, On(1000, "UpdStateOnNew", CallTarget::Player, 9));
  EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::UnknownPlayer);
  EXPECT_EQ(bob.Last<Refused>().reason, "no actor 9 in this room");
  // A refused call reaches nobody; only its sender hears of it.
  EXPECT_EQ(ann.Count<Called>() + cid.Count<Called>(), 0u);

  FakeClient& outside = relay.Connect("Eve");
  // View 1000 exists, but this client has joined no room, and that is what the refusal names.
  Run(outside, On(1000, "DamageRPC", CallTarget::All));
  EXPECT_EQ(outside.Last<Refused>().code, RefusalCode::NotInRoom);
}

// Spawns and buffered calls are replayed as one sequence. Views 1000 and 2000 come from the
// fixture, then follow A, the spawn of 5, B, C and D. If all spawns were sent first, the kinds
// would not match. NotKept is missing because a call to Others is not buffered.
TEST_F(Calls, ALateJoinerGetsSpawnsAndBufferedCallsInTheirOriginalOrder) {
  Run(ann, On(1000, "A", CallTarget::AllBuffered));
  Run(ann, Thing(5, OwnershipMode::Fixed));
  Run(bob, On(2000, "B", CallTarget::AllBuffered));
  Run(ann, On(1000, "NotKept", CallTarget::Others));
  Run(cid, On(5, "C", CallTarget::AllBuffered));
  Run(ann, On(1000, "D", CallTarget::AllBuffered));

  FakeClient& dan = relay.Connect("Dan");
  Run(dan, JoinRoom{.name = "Game1"});
  EXPECT_EQ(dan.Kinds(), (std::vector{MessageKind::Joined, MessageKind::Spawned, MessageKind::Spawned,
                                      MessageKind::Called, MessageKind::Spawned, MessageKind::Called,
                                      MessageKind::Called, MessageKind::Called}));
  std::vector<Spawned> spawned = dan.All<Spawned>();
  EXPECT_EQ(spawned[0].viewId, 1000);
  EXPECT_EQ(spawned[1].viewId, 2000);
  EXPECT_EQ(spawned[2].viewId, 5);
  EXPECT_EQ(Methods(dan), (std::vector<std::string>{"A", "B", "C", "D"}));
  // The second call is B: a replayed call still names Bob, who made it, as its sender.
  EXPECT_EQ(dan.All<Called>()[1].sender, 2);
}

TEST_F(Calls, ADestroyedObjectTakesItsBufferedCallsAlong) {
  Run(ann, Thing(5, OwnershipMode::Fixed));
  Run(ann, On(1000, "A", CallTarget::AllBuffered));
  Run(bob, On(2000, "B", CallTarget::AllBuffered));
  Run(bob, On(5, "OnScene", CallTarget::AllBuffered));
  Run(ann, Destroy{.viewId = 1000});
  // Leaving removes Bob's character and B with it, as destroying view 1000 removed A. View 5 is
  // all that remains for Dan.
  Run(bob, LeaveRoom{});

  FakeClient& dan = relay.Connect("Dan");
  Run(dan, JoinRoom{.name = "Game1"});
  EXPECT_EQ(dan.Kinds(), (std::vector{MessageKind::Joined, MessageKind::Spawned, MessageKind::Called}));
  EXPECT_EQ(dan.Last<Spawned>().viewId, 5);
  // The call stays with the scene object although its sender left.
  EXPECT_EQ(
      dan.Last<Called>(),
      (Called{
          .sender = 2, .viewId = 5, .method = "OnScene", .args = {12.5f, int32_t(2000), std::string("x")}}));
}

using Streams = Calls;

// A state as the relay passes it on.
StreamState Relayed(int32_t sender, int32_t viewId, uint32_t sequence, Bytes data) {
  // The tag is the low eight bits of the sequence, so 500 would travel as 244. The sequences
  // compared in these tests are below 256 and equal their tags.
  return {.sender = {static_cast<uint32_t>(sender)},
          .viewOffset = ViewOffsetOf(sender, viewId),
          .tag = static_cast<uint8_t>(sequence),
          .data = std::move(data)};
}

TEST_F(Streams, TheOwnersSamplesReachTheOthersUnreliably) {
  Run(ann, Stream{.viewId = 1000, .sequence = 1, .data = Bytes(14, 7)});
  for (FakeClient* client : {&bob, &cid}) {
    ASSERT_EQ(client->Inbox().size(), 1u);
    EXPECT_EQ(client->Inbox()[0].channel, Channel::Unreliable);
    EXPECT_EQ(client->States(), (std::vector{Relayed(1, 1000, 1, Bytes(14, 7))}));
  }
  // The owner gets no echo of its own state.
  EXPECT_TRUE(ann.Inbox().empty());
}

// After 5 the relay drops the second 5 and the 3, after 6 it drops the 4, which makes three stale
// samples. They are counted but not refused, since late or repeated packets are normal on an
// unreliable channel.
TEST_F(Streams, SamplesNotNewerThanTheLastAreDropped) {
  for (uint32_t sequence : {5u, 5u, 3u, 6u, 4u, 9u}) {
    ann.Send(Stream{.viewId = 1000, .sequence = sequence, .data = {uint8_t(sequence)}});
  }
  relay.Pump();
  std::vector<uint32_t> forwarded;
  for (const StreamState& s : bob.States()) forwarded.push_back(s.tag);
  EXPECT_EQ(forwarded, (std::vector<uint32_t>{5, 6, 9}));
  EXPECT_EQ(relay.Core().Stats().staleSamples, 3u);
  EXPECT_EQ(ann.Count<Refused>(), 0u);
}

TEST_F(Streams, OnlyTheOwnerStreams) {
  Run(bob, Stream{.viewId = 1000, .sequence = 1, .data = {1}});
  EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::NotOwner);
  EXPECT_EQ(bob.Last<Refused>().reason, "only the owner streams view 1000");
  Run(bob, Stream{.viewId = 404, .sequence = 1, .data = {1}});
  EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::UnknownView);
  EXPECT_EQ(ann.Inbox().size() + cid.Inbox().size(), 0u);
}

// The relay must forget the last sequence when ownership changes. Ann had reached 500, so Bob's
// first sample, numbered 1, would otherwise be dropped as old.
TEST_F(Streams, ANewOwnerStartsItsOwnSequence) {
  Run(ann, Thing(1001, OwnershipMode::Boarding, false));
  Run(ann, Stream{.viewId = 1001, .sequence = 500, .data = {1}});
  Run(bob, RequestOwnership{.viewId = 1001, .reason = OwnershipReason::Boarding});
  ClearAll();
  // 501 is newer than anything Ann sent before, so the refusal can only come from her having lost
  // the view.
  Run(ann, Stream{.viewId = 1001, .sequence = 501, .data = {1}});
  Run(bob, Stream{.viewId = 1001, .sequence = 1, .data = {2}});
  EXPECT_EQ(ann.Last<Refused>().code, RefusalCode::NotOwner);
  EXPECT_EQ(cid.States(), (std::vector{Relayed(2, 1001, 1, {2})}));
}

}  // namespace
}  // namespace service
