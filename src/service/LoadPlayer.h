#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "service/ClientTransport.h"
#include "service/LatencyHistogram.h"

namespace service {

// One player of a load on the relay: it says hello, enters its room (the first player of a room makes
// it), spawns a character and then streams that character's state; or, raw, it sends the bare state on
// the unreliable channel to a server that forwards packets without the protocol. A state is `stateBytes`
// long (at least STATE_HEADER): the room number, the send time in nanoseconds, then padding.
class LoadPlayer {
 public:
  static constexpr size_t STATE_HEADER = 10;

  struct Setup {
    int room = 0;
    bool creator = false;
    int roomSize = 16;
    size_t stateBytes = 14;
    bool raw = false;
  };

  // States sent at or after `measuredFrom` and before `measuredUntil` (nanoseconds of SteadyNs) are
  // counted, and so are their deliveries.
  struct Window {
    uint64_t measuredFrom = UINT64_MAX;
    uint64_t measuredUntil = UINT64_MAX;
  };

  LoadPlayer(ClientTransport& transport, Setup setup) : transport_(transport), setup_(setup) {}

  // Streaming may start once every player of the room has seen the others' characters.
  bool Ready() const;
  // A reason to give up: the connection ended or the relay refused the room or the character.
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }

  // The next step towards streaming.
  void Advance();
  void SendState(const Window& window);
  // Reads what arrived by `now` (the transport's clock), measuring the states of the window into
  // `latencies`; the number of transport events it read.
  size_t Poll(double now, const Window& window, LatencyHistogram& latencies);

  uint64_t Sent() const { return sent_; }

  // The monotonic clock every player of the machine shares, in nanoseconds.
  static uint64_t SteadyNs();

 private:
  enum class Stage { Connecting, Welcoming, Welcomed, Joining, Joined, Spawned };

  int32_t View() const;
  void Send(const Message& message);
  void Read(std::span<const uint8_t> frame, const Window& window, LatencyHistogram& latencies);
  void Measure(std::span<const uint8_t> state, const Window& window, LatencyHistogram& latencies) const;

  ClientTransport& transport_;
  Setup setup_;
  Stage stage_ = Stage::Connecting;
  bool connected_ = false;
  int othersSpawned_ = 0;
  int32_t actor_ = 0;
  uint32_t sequence_ = 0;
  uint64_t sent_ = 0;
  std::string failure_;
};

}  // namespace service
