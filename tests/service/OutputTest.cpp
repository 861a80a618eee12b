#include <gtest/gtest.h>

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
  EXPECT_EQ(bob.Count<Streamed>(), 5u);
}

TEST(PeerOutput, SplitsBatchesAtTheBudgetAndKeepsOrder) {
  PeerOutput out(100);
  std::vector<uint8_t> small(30, 1), big(500, 2);
  for (int i = 0; i < 4; ++i) out.SendEncoded(7, Channel::Reliable, small);
  out.SendEncoded(7, Channel::Reliable, big);
  out.SendEncoded(7, Channel::Unreliable, small);
  out.SendEncoded(3, Channel::Reliable, small);
  std::vector<Datagram> datagrams = out.Take();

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
