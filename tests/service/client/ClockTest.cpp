#include <gtest/gtest.h>

#include <cmath>

#include "service/client/NetworkClient.h"
#include "service/client/NetworkClock.h"
#include "support/Simulation.h"

namespace service {
namespace {

TEST(NetworkClock, FollowsTheSampleWithTheShortestRoundTrip) {
  NetworkClock clock;
  EXPECT_EQ(clock.Time(5), 0);
  // Local clock 10 s behind the relay's. A slow answer (queued on the way back) and a quick one.
  clock.AddSample(1.0, 11.05, 1.4);
  clock.AddSample(2.0, 12.05, 2.1);
  EXPECT_DOUBLE_EQ(clock.Time(3), 13);
  EXPECT_DOUBLE_EQ(clock.RoundTripTime(), 0.25);
}

TEST(NetworkClock, ConvergesWithinAFewRoundTripsUnder100MsLatency) {
  sim::Simulation sim({.seed = 3, .clients = 3, .link = {.latency = 0.1, .jitter = 0.01}});
  sim.RunFor(2);  // the relay's clock is ahead of the time the clients connect
  for (size_t i = 0; i < sim.Size(); ++i) {
    ASSERT_TRUE(sim.Connect(i));
    EXPECT_EQ(sim.Client(i).Time(), 0) << "no estimate before the first round trip";
  }
  sim.RunFor(4 * 0.25);
  for (size_t i = 0; i < sim.Size(); ++i) {
    NetworkClient& client = sim.Client(i);
    EXPECT_NEAR(client.Time(), sim.Now(), 0.015) << "client " << i;
    EXPECT_GE(client.RoundTripTime(), 0.2);
    EXPECT_LE(client.RoundTripTime(), 0.26);
  }
}

}  // namespace
}  // namespace service
