#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "service/Datagram.h"
#include "service/Protocol.h"

namespace service {

// What the relay sends during one frame, batched per peer and channel into datagrams of about
// `datagramBudget` bytes (a single larger message gets a datagram of its own).
class PeerOutput {
 public:
  explicit PeerOutput(size_t datagramBudget) : budget_(datagramBudget) {}

  void Send(PeerId peer, const Message& message);
  // A message encoded once and sent to many peers.
  void SendEncoded(PeerId peer, Channel channel, std::span<const uint8_t> message);
  // The datagrams of this frame, by peer, reliable first; the queue is empty afterwards.
  std::vector<Datagram> Take();
  void Discard(PeerId peer);

  uint64_t MessagesOut() const { return messagesOut_; }
  uint64_t BytesOut() const { return bytesOut_; }
  uint64_t DatagramsOut() const { return datagramsOut_; }

 private:
  struct Queues {
    std::vector<std::vector<uint8_t>> reliable;
    std::vector<std::vector<uint8_t>> unreliable;
  };

  size_t budget_;
  std::map<PeerId, Queues> queues_;
  std::vector<uint8_t> scratch_;
  uint64_t messagesOut_ = 0;
  uint64_t bytesOut_ = 0;
  uint64_t datagramsOut_ = 0;
};

}  // namespace service
