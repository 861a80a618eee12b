/*
 * Checks who may stream a networked object's value, how often samples go out and which of them the
 * other clients read. Each test fills a room through BallRoom, sets the value on the owner's
 * probe, steps the simulation and inspects the values collected in the other clients' probes.
 * Those lists only grow, so a test clears them once earlier traffic has drained and judges what
 * comes after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "service/client/NetValueCodec.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "service/client/Probe.h"
#include "support/Simulation.h"

namespace service {
namespace {

// Everyone in one room, where client 0 (actor 1) spawns ball 1001, whose probe streams its value.
void BallRoom(sim::Simulation& sim) {
  sim.AllInRoom("Game1");
  sim.Client(0).Instantiate("Ball", {}, {});
  EXPECT_TRUE(sim.RunUntil([&] {
    for (size_t i = 1; i < sim.Size(); ++i) {
      if (!ProbeOf(sim, i, 1001)) return false;
    }
    return true;
  }));
}

TEST(ClientStreams, TheOwnerWritesAtTheSendRateAndTheOthersReadIt) {
  struct Case {
    const char* sendRate;  // world setting, "" for the default
    int perSecond;
  };
  for (const Case c : {Case{"", 10}, Case{"20", 20}, Case{"5", 5}}) {
    sim::SimulationOptions options = RoomOptionsFor(3);
    // An empty rate adds no setting, so that case runs on the client's default.
    if (*c.sendRate) options.settings["net.sendRate"] = c.sendRate;
    sim::Simulation sim(options);
    BallRoom(sim);
    ProbeOf(sim, 0, 1001)->value = 3.5f;
    sim.RunFor(0.5);
    // What arrived in the first half second may predate the value 3.5, so it is thrown away.
    for (size_t i : {1, 2}) ProbeOf(sim, i, 1001)->read.clear();

    sim.RunFor(1);
    for (size_t i : {1, 2}) {
      const std::vector<float>& read = ProbeOf(sim, i, 1001)->read;
      // One sample more or less may fall inside the window, depending on where its ends cut the
      // sending.
      EXPECT_NEAR(static_cast<double>(read.size()), c.perSecond, 1)
          << "rate " << c.perSecond << ", client " << i;
      EXPECT_TRUE(std::all_of(read.begin(), read.end(), [](float v) { return v == 3.5f; }));
    }
    EXPECT_TRUE(ProbeOf(sim, 0, 1001)->read.empty()) << "the owner does not read its own stream";
  }
}

TEST(ClientStreams, OlderSamplesAreDroppedWhenTheLinkRepeatsAndReorders) {
  sim::Simulation sim(
      RoomOptionsFor(2, {.latency = 0.04, .jitter = 0.05, .loss = 0.1, .duplicate = 0.3, .reorder = 0.3}));
  BallRoom(sim);
  Probe& owner = *ProbeOf(sim, 0, 1001);
  for (int frame = 0; frame < 180; ++frame) {
    owner.value = static_cast<float>(frame);
    sim.Step();
  }
  const std::vector<float>& read = ProbeOf(sim, 1, 1001)->read;
  EXPECT_GE(read.size(), 8u);
  // The value rises by one a frame, so a repeated or late sample shows up as a neighbouring pair
  // that stays level or falls: 4, 10, 10 would be found, 4, 10, 16 would not.
  EXPECT_TRUE(std::adjacent_find(read.begin(), read.end(), std::greater_equal<float>()) == read.end())
      << "every sample read is newer than the one before";
}

TEST(ClientStreams, AStreamFromANonOwnerIsRefusedAndTheOthersKeepTheOwnersValues) {
  sim::Simulation sim(RoomOptionsFor(3));
  BallRoom(sim);
  ProbeOf(sim, 0, 1001)->value = 1;
  sim.RunFor(0.5);
  ProbeOf(sim, 2, 1001)->read.clear();
  std::optional<Refused> refused;
  auto onRefused = sim.Client(1).RequestRefused.Subscribe([&](const Refused& r) { refused = r; });

  // The sequence number lies far beyond what the owner reached in half a second, so the refusal
  // cannot come from the sample being old.
  sim.SendRaw(1, Stream{.viewId = 1001, .sequence = 1000000, .data = EncodeSample({99.0f})});
  ASSERT_TRUE(sim.RunUntil([&] { return refused.has_value(); }));
  sim.RunFor(0.5);

  EXPECT_EQ(refused->request, MessageKind::Stream);
  EXPECT_EQ(refused->code, RefusalCode::NotOwner);
  const std::vector<float>& read = ProbeOf(sim, 2, 1001)->read;
  EXPECT_FALSE(read.empty());
  EXPECT_TRUE(std::all_of(read.begin(), read.end(), [](float v) { return v == 1; }));
  EXPECT_TRUE(sim.Client(1).InRoom());
}

TEST(ClientStreams, TheNewOwnerStreamsOnceOwnershipMoves) {
  sim::Simulation sim(RoomOptionsFor(3));
  BallRoom(sim);
  ProbeOf(sim, 0, 1001)->value = 1;
  sim.RunFor(0.5);
  EXPECT_EQ(ProbeOf(sim, 1, 1001)->value, 1);
  sim.Client(1).FindView(1001)->RequestOwnership();
  ASSERT_TRUE(sim.RunUntil([&] { return sim.Client(0).FindView(1001)->OwnerActor() == 2; }));
  ProbeOf(sim, 1, 1001)->value = 2;
  // These 0.3 s let the old owner's last samples drain before the lists are cleared; a 1 still on
  // its way would break the check for 2 below.
  sim.RunFor(0.3);
  for (size_t i : {0, 2}) ProbeOf(sim, i, 1001)->read.clear();
  sim.RunFor(0.5);

  for (size_t i : {0, 2}) {
    const std::vector<float>& read = ProbeOf(sim, i, 1001)->read;
    // Half a second at the default 10 samples a second gives 5.
    EXPECT_NEAR(static_cast<double>(read.size()), 5, 1) << "client " << i;
    EXPECT_TRUE(std::all_of(read.begin(), read.end(), [](float v) { return v == 2; })) << "client " << i;
  }
}

}  // namespace
}  // namespace service
