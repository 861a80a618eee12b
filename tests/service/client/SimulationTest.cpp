/*
 * Runs several clients and a relay on a simulated clock and checks that a run can be repeated.
 * ScriptedRun plays one match frame by frame, writes what the clients and the relay recorded into
 * a text and reduces it to a hash, so two runs compare as two numbers. The second test sends
 * nothing itself and checks that the worlds' clocks and frame counts follow the simulation's.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "service/client/Probe.h"
#include "support/Simulation.h"

namespace service {
namespace {

// FNV-1a over the text of an outcome.
uint64_t Hash(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  // Reading the bytes as unsigned char keeps those above 127 from being sign-extended into the
  // upper bits of the hash.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// A scripted match on a bad network: three players, a streamed ball changing hands, calls, a late
// joiner. The outcome is everything each client saw, its clock, and the relay's counters.
uint64_t ScriptedRun(uint64_t seed) {
  sim::Simulation sim(RoomOptionsFor(
      3, {.latency = 0.05, .jitter = 0.04, .loss = 0.2, .duplicate = 0.1, .reorder = 0.2}, seed));
  sim.Connect(0);
  sim.Connect(1);
  sim.Connect(2);
  sim.CreateRoom(0, "Game1");
  sim.JoinRoom(1, "Game1");
  NetViewComponent& ball = *sim.Client(0).Instantiate("Ball", {}, {})->GetComponent<NetViewComponent>();
  for (int frame = 0; frame < 240; ++frame) {
    ProbeOf(sim, 0, 1001)->value = static_cast<float>(frame);
    // Six calls go out, at frames 0, 40, 80, 120, 160 and 200; the first three are made before
    // client 2 asks to join at frame 100.
    if (frame % 40 == 0) ball.RPC("Note", core::RpcTarget::AllBuffered, std::to_string(frame));
    if (frame == 100) sim.Client(2).JoinRoom("Game1");
    if (frame == 150 && sim.Client(1).FindView(1001)) sim.Client(1).FindView(1001)->RequestOwnership();
    sim.Step();
  }
  std::string outcome;
  for (size_t i = 0; i < sim.Size(); ++i) {
    outcome += "client " + std::to_string(i) + " time " + std::to_string(sim.Client(i).Time()) + " rtt " +
               std::to_string(sim.Client(i).RoundTripTime()) + "\n";
    for (const std::string& line : LogOf(sim, i)) outcome += line + "\n";
    if (Probe* probe = ProbeOf(sim, i, 1001)) {
      for (float v : probe->read) outcome += std::to_string(v) + " ";
    }
    outcome += "\n";
  }
  const RelayStats stats = sim.Network().Core().Stats();
  outcome += std::to_string(stats.messagesIn) + " " + std::to_string(stats.messagesOut) + " " +
             std::to_string(stats.bytesOut) + " " + std::to_string(stats.staleSamples);
  return Hash(outcome);
}

TEST(Simulation, TheSameSeedGivesTheSameRunAndAnotherSeedAnotherOne) {
  const uint64_t first = ScriptedRun(11);
  EXPECT_EQ(ScriptedRun(11), first);
  EXPECT_NE(ScriptedRun(12), first);
}

TEST(Simulation, EveryWorldRunsOnTheSimulatedClock) {
  sim::Simulation sim({.clients = 2, .frameTime = 0.05});
  sim.RunFor(1);
  EXPECT_NEAR(sim.Now(), 1, 1e-9);
  // 1 s at 0.05 s a frame is 20 frames.
  EXPECT_EQ(sim.World(1).time().frameCount, 20u);
  EXPECT_DOUBLE_EQ(sim.World(0).time().time, sim.Now());
  EXPECT_EQ(sim.World(1).Setting("content.dir"), ROOSTER_CONTENT_DIR);
  // The condition never holds, so the run uses up its 0.5 s, ten more frames, and the clock ends
  // at 1.5.
  EXPECT_FALSE(sim.RunUntil([] { return false; }, 0.5));
  EXPECT_NEAR(sim.Now(), 1.5, 1e-9);
}

}  // namespace
}  // namespace service
