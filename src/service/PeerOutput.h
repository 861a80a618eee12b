#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "service/Datagram.h"
#include "service/Protocol.h"

namespace service {

// What the relay sends, batched per peer and channel into datagrams of about `datagramBudget` bytes (a
// single larger message gets a datagram of its own). A peer's messages may wait a short delay for more
// to share their datagram: under load one datagram then carries many, at low load they leave at once
// the delay is over. A full datagram leaves at once.
class PeerOutput {
 public:
  explicit PeerOutput(size_t datagramBudget) : budget_(datagramBudget) {}

  void Send(PeerId peer, const Message& message);
  // A message encoded once and sent to many peers.
  void SendEncoded(PeerId peer, Channel channel, std::span<const uint8_t> message);
  // A state added to the peer's StreamBatch, packed after the one before it: the states a peer is sent
  // share one message until it fills a datagram.
  void SendState(PeerId peer, const StreamState& state);
  // The datagrams that are due at `now`, by peer, reliable first: every full one, and the rest of a
  // peer's once its oldest waited `delay` seconds since a Take first saw it, or at once for a peer of
  // `urgent` (one about to be disconnected). A delay of 0 takes everything.
  std::vector<Datagram> Take(double now = 0, double delay = 0, std::span<const PeerId> urgent = {});
  // Seconds until the next peer's datagrams are due, when some wait.
  std::optional<double> NextDue(double now, double delay) const;
  void Discard(PeerId peer);

  uint64_t MessagesOut() const { return messagesOut_; }
  uint64_t BytesOut() const { return bytesOut_; }
  uint64_t DatagramsOut() const { return datagramsOut_; }

 private:
  struct Queues {
    std::vector<std::vector<uint8_t>> reliable;
    std::vector<std::vector<uint8_t>> unreliable;
    // The entries of the StreamBatch being filled, which goes last into the unreliable datagrams.
    std::vector<uint8_t> batch;
    size_t batchCount = 0;
    StatePacking packing;
    // When a Take first saw the oldest of them; nothing waits without it.
    std::optional<double> since;
    // On the list of peers with something waiting.
    bool listed = false;
  };
  // The peer's queues, put on the waiting list.
  Queues& Enlist(PeerId peer);
  // Appends a frame to the last datagram of `datagrams` or, when it would not fit, to a new one.
  void Append(std::vector<std::vector<uint8_t>>& datagrams, std::span<const uint8_t> message);
  // The open StreamBatch into the unreliable datagrams.
  void CloseBatch(Queues& queues);
  // Moves the datagrams of one channel out: all of them, or all but the last (still filling).
  void Move(PeerId peer, Channel channel, std::vector<std::vector<uint8_t>>& datagrams, bool all,
            std::vector<Datagram>& out);

  size_t budget_;
  // A peer's entry stays until it is discarded, so that queueing does not allocate; peers in id order.
  std::map<PeerId, Queues> queues_;
  // The peers with something waiting, so that a pass looks at those alone.
  std::vector<PeerId> waiting_;
  std::vector<uint8_t> scratch_;
  uint64_t messagesOut_ = 0;
  uint64_t bytesOut_ = 0;
  uint64_t datagramsOut_ = 0;
};

}  // namespace service
