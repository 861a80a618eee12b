#pragma once

#include <cstddef>
#include <deque>

namespace service {

// The relay's clock as a client estimates it from Ping/Pong round trips. Each answer carries the relay's
// reading, taken about half a round trip before it arrived; the estimate follows the recent sample with
// the shortest round trip, the one least spoilt by queueing.
class NetworkClock {
 public:
  static constexpr size_t WINDOW = 8;

  // A Ping sent at local time `sentAt` came back at `receivedAt` with the relay's reading `relayTime`.
  void AddSample(double sentAt, double relayTime, double receivedAt);
  void Reset() { samples_.clear(); }

  size_t SampleCount() const { return samples_.size(); }
  // The relay's time at local time `localNow`; 0 before the first sample.
  double Time(double localNow) const;
  // Mean round trip of the recent samples, in seconds; 0 before the first.
  double RoundTripTime() const;

 private:
  struct Sample {
    double roundTrip;
    double offset;  // relay time minus local time
  };
  std::deque<Sample> samples_;
};

}  // namespace service
