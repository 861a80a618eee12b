#include <gtest/gtest.h>

#include <algorithm>

#include "service/Framing.h"
#include "service/PeerOutput.h"
#include "service/RoomOfThree.h"

namespace service {
namespace {

std::vector<Datagram> To(const std::vector<Datagram>& wire, size_t from, PeerId peer) {
  std::vector<Datagram> out;
  for (size_t i = from; i < wire.size(); ++i) {
    if (wire[i].peer == peer) out.push_back(wire[i]);
  }
  return out;
}

// Peers come in no particular order; each peer's datagrams in theirs.
std::vector<Datagram> ByPeer(std::vector<Datagram> datagrams) {
  std::stable_sort(datagrams.begin(), datagrams.end(),
                   [](const Datagram& a, const Datagram& b) { return a.peer < b.peer; });
  return datagrams;
}

using Batching = RoomOfThree;

TEST_F(Batching, WhatAPeerGetsInOneFrameComesInOneDatagramPerChannel) {
  Run(ann, Spawn{.viewId = 1000, .templateName = "Player"});
  size_t from = relay.Wire().size();
  for (uint32_t i = 1; i <= 5; ++i) {
    ann.Send(
        Call{.viewId = 1000, .method = "Shot", .target = CallTarget::Others, .targetActor = 0, .args = {}});
    ann.Send(Stream{.viewId = 1000, .sequence = i, .data = Bytes(14, 1)});
  }
  relay.Pump();
  std::vector<Datagram> toBob = To(relay.Wire(), from, bob.Peer());
  ASSERT_EQ(toBob.size(), 2u);
  EXPECT_EQ(toBob[0].channel, Channel::Reliable);
  EXPECT_EQ(toBob[1].channel, Channel::Unreliable);
  EXPECT_EQ(bob.Count<Called>(), 5u);
  EXPECT_EQ(bob.Count<StreamBatch>(), 1u);
  EXPECT_EQ(bob.States().size(), 5u);
}

// A relay whose peers' messages wait 4 ms: what Ann sends in a burst reaches Bob in one datagram once the
// wait is over, in the order she sent it.
TEST(WaitingRelay, ABurstOfStatesLeavesInOneDatagramOnceTheWaitIsOver) {
  FakeRelay relay(RelaySettings{.flushDelay = 0.004});
  auto enter = [&](const std::string& name, const Message& roomRequest) -> FakeClient& {
    FakeClient& client = relay.Open();
    client.Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = name});
    client.Send(roomRequest);
    relay.Pump();
    EXPECT_EQ(client.Count<Joined>(), 0u) << "waiting for company";
    relay.Advance(0.004);
    relay.Pump();
    EXPECT_EQ(client.Count<Joined>(), 1u);
    return client;
  };
  FakeClient& ann = enter("Ann", CreateRoom{.name = "Game1", .maxPlayers = 4, .visible = true, .open = true});
  FakeClient& bob = enter("Bob", JoinRoom{.name = "Game1"});
  ann.Send(Spawn{.viewId = 1000, .templateName = "Player"});
  relay.Advance(0.004);
  relay.Pump();
  relay.Advance(0.004);
  relay.Pump();
  ASSERT_EQ(bob.Count<Spawned>(), 1u);

  for (uint32_t i = 1; i <= 6; ++i) ann.Send(Stream{.viewId = 1000, .sequence = i, .data = Bytes(14, 1)});
  const size_t from = relay.Wire().size();
  relay.Pump();
  EXPECT_EQ(bob.States().size(), 0u);
  relay.Advance(0.004);
  relay.Pump();
  EXPECT_EQ(To(relay.Wire(), from, bob.Peer()).size(), 1u);
  std::vector<uint32_t> sequences;
  for (const StreamState& state : bob.States()) sequences.push_back(state.tag);
  EXPECT_EQ(sequences, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

// The wait follows the relay's load: none while it is mostly idle, the whole delay when it is busy.
TEST(WaitingRelay, WaitsOnlyAsLongAsItsLoadAsks) {
  struct Case {
    double busy;
    double delay;
  };
  for (const Case c : {Case{0.1, 0}, Case{0.75, 0}, Case{0.85, 0.002}, Case{0.95, 0.004}, Case{1.5, 0.004}}) {
    FakeRelay relay(RelaySettings{.flushDelay = 0.004});
    relay.Core().SetBusy(c.busy);
    EXPECT_NEAR(relay.Core().FlushDelay(), c.delay, 1e-12) << "busy " << c.busy;
  }
  FakeRelay relay(RelaySettings{.flushDelay = 0.004});
  relay.Core().SetBusy(0.1);
  FakeClient& ann = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& bob = relay.ConnectInRoom("Bob", "Game1");
  ann.Send(Spawn{.viewId = 1000, .templateName = "Player"});
  relay.Pump();
  ann.Send(Stream{.viewId = 1000, .sequence = 1, .data = Bytes(14, 1)});
  relay.Pump();
  EXPECT_EQ(bob.States().size(), 1u) << "an idle relay sends at once";
}

TEST(PeerOutput, SplitsBatchesAtTheBudgetAndKeepsOrder) {
  PeerOutput out(100);
  std::vector<uint8_t> small(30, 1), big(500, 2);
  for (int i = 0; i < 4; ++i) out.SendEncoded(7, Channel::Reliable, small);
  out.SendEncoded(7, Channel::Reliable, big);
  out.SendEncoded(7, Channel::Unreliable, small);
  out.SendEncoded(3, Channel::Reliable, small);
  std::vector<Datagram> datagrams = ByPeer(out.Take());

  ASSERT_EQ(datagrams.size(), 5u);
  EXPECT_EQ(datagrams[0].peer, 3u);
  EXPECT_EQ(datagrams[1].bytes.size(), 93u);  // three frames of 1 + 30 bytes
  EXPECT_EQ(datagrams[2].bytes.size(), 31u);
  EXPECT_EQ(datagrams[3].bytes.size(), 502u);  // alone, over the budget
  EXPECT_EQ(datagrams[4].channel, Channel::Unreliable);
  EXPECT_EQ(out.MessagesOut(), 7u);
  EXPECT_EQ(out.DatagramsOut(), 5u);
  EXPECT_EQ(out.BytesOut(), 93u + 31 + 502 + 31 + 31);
  EXPECT_TRUE(out.Take().empty());
}

// With a delay, a peer's messages wait for company from the first Take that saw them: a full datagram
// leaves at once, the rest once the delay is over, at once for a peer about to be disconnected, and in
// the order they were sent.
TEST(PeerOutput, AWaitingPeerGetsItsMessagesTogetherOnceTheDelayIsOver) {
  constexpr double DELAY = 0.004;
  PeerOutput out(100);
  const std::vector<uint8_t> small(30, 1);
  for (uint8_t i = 0; i < 4; ++i) out.SendEncoded(7, Channel::Reliable, std::vector<uint8_t>(30, i));
  out.SendEncoded(9, Channel::Unreliable, small);
  out.SendEncoded(5, Channel::Reliable, small);
  const PeerId leaving[] = {5};

  std::vector<Datagram> now = ByPeer(out.Take(10.0, DELAY, leaving));
  ASSERT_EQ(now.size(), 2u) << "the leaving peer's, and peer 7's full datagram";
  EXPECT_EQ(now[0].peer, 5u);
  EXPECT_EQ(now[1].peer, 7u);
  EXPECT_EQ(now[1].bytes.size(), 93u);
  EXPECT_EQ(now[1].bytes[1], 0) << "the first message first";
  EXPECT_TRUE(out.Take(10.003, DELAY).empty());
  ASSERT_TRUE(out.NextDue(10.003, DELAY).has_value());
  EXPECT_NEAR(*out.NextDue(10.003, DELAY), 0.001, 1e-9);

  // A message sent meanwhile joins the waiting datagram.
  out.SendEncoded(9, Channel::Unreliable, small);
  std::vector<Datagram> later = ByPeer(out.Take(10.004, DELAY));
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].peer, 7u);
  EXPECT_EQ(later[0].bytes[1], 3);
  EXPECT_EQ(later[1].peer, 9u);
  EXPECT_EQ(later[1].bytes.size(), 62u) << "both messages in one datagram";
  EXPECT_FALSE(out.NextDue(10.004, DELAY).has_value());
}

// 300 states for one peer, of several sizes: batches of many states, never larger than the budget (so
// one ENet datagram each), in the order they were sent.
TEST(PeerOutput, StatesShareBatchesWithinTheBudgetInTheirOrder) {
  PeerOutput out(1200);
  for (int i = 0; i < 300; ++i) {
    out.SendState(5, {.sender = {2}, .viewOffset = {1}, .tag = uint8_t(i), .data = Bytes(14 + i % 7, 1)});
  }
  std::vector<Datagram> datagrams = out.Take();
  std::vector<uint8_t> tags;
  for (const Datagram& d : datagrams) {
    EXPECT_LE(d.bytes.size(), 1200u);
    EXPECT_EQ(d.channel, Channel::Unreliable);
    for (std::span<const uint8_t> frame : SplitFrames(d.bytes).messages) {
      std::string error;
      std::optional<Message> message = Decode(frame, Direction::ToClient, error);
      ASSERT_TRUE(message) << error;
      for (const StreamState& s : std::get<StreamBatch>(*message).states) tags.push_back(s.tag);
    }
  }
  std::vector<uint8_t> sent;
  for (int i = 0; i < 300; ++i) sent.push_back(uint8_t(i));
  EXPECT_EQ(tags, sent);
  EXPECT_EQ(datagrams.size(), 6u) << "about 21 bytes a state, 57 states a datagram";
  EXPECT_EQ(out.MessagesOut(), 300u);
}

TEST(PeerOutput, DiscardForgetsAPeersPendingDatagrams) {
  PeerOutput out(1200);
  out.Send(1, Ping{.clientTime = 0});
  out.Send(2, Ping{.clientTime = 0});
  out.Discard(1);
  std::vector<Datagram> datagrams = out.Take();
  ASSERT_EQ(datagrams.size(), 1u);
  EXPECT_EQ(datagrams[0].peer, 2u);
}

}  // namespace
}  // namespace service
