#include "service/PeerOutput.h"

#include "service/Framing.h"

namespace service {

void PeerOutput::Send(PeerId peer, const Message& message) {
  scratch_.clear();
  EncodeTo(message, scratch_);
  SendEncoded(peer, ChannelOf(KindOf(message)), scratch_);
}

void PeerOutput::SendEncoded(PeerId peer, Channel channel, std::span<const uint8_t> message) {
  Queues& queues = queues_[peer];
  auto& datagrams = channel == Channel::Reliable ? queues.reliable : queues.unreliable;
  // A frame adds at most 3 length bytes to a message of up to 2 MB.
  if (datagrams.empty() || datagrams.back().size() + message.size() + 3 > budget_) {
    datagrams.emplace_back();
  }
  AppendFrame(datagrams.back(), message);
  ++messagesOut_;
}

std::vector<Datagram> PeerOutput::Take() {
  std::vector<Datagram> out;
  for (auto& [peer, queues] : queues_) {
    for (auto& bytes : queues.reliable) out.push_back({peer, Channel::Reliable, std::move(bytes)});
    for (auto& bytes : queues.unreliable) out.push_back({peer, Channel::Unreliable, std::move(bytes)});
  }
  queues_.clear();
  for (const Datagram& d : out) bytesOut_ += d.bytes.size();
  datagramsOut_ += out.size();
  return out;
}

void PeerOutput::Discard(PeerId peer) {
  queues_.erase(peer);
}

}  // namespace service
