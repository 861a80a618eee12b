/*
 * Connects the simulated clients to one RelayCore and moves packets between them. Advance feeds
 * the core what the clients sent, ticks it, then puts its output on the clients' links. The map
 * open_ decides which handles still count: Arrive adds them, Close removes them, and traffic for
 * others is dropped.
 */
#include "service/LoopbackNetwork.h"

#include <algorithm>
#include <utility>

namespace service {

LoopbackNetwork::LoopbackNetwork(uint64_t seed, RelaySettings settings)
    : core_(std::move(settings)),
      random_{.generator = std::mt19937_64(seed), .reliableLosses = std::mt19937_64(~seed)} {}

LoopbackNetwork::~LoopbackNetwork() = default;

LoopbackClient& LoopbackNetwork::AddClient(LinkConditions conditions) {
  // Held by pointer so that the returned reference and those in open_ survive growth of the
  // vector.
  clients_.push_back(std::unique_ptr<LoopbackClient>(new LoopbackClient(*this, conditions)));
  return *clients_.back();
}

void LoopbackNetwork::Advance(double now) {
  now_ = std::max(now, now_);
  std::vector<std::pair<LoopbackClient*, LoopbackPacket>> arrived;
  for (auto& client : clients_) {
    for (LoopbackPacket& packet : client->toRelay_.TakeDue(now_))
      arrived.emplace_back(client.get(), std::move(packet));
  }
  // The send count is shared by all links, so no two packets tie and the order across clients is
  // repeatable.
  std::sort(arrived.begin(), arrived.end(), [](const auto& a, const auto& b) {
    return std::pair{a.second.due, a.second.order} < std::pair{b.second.due, b.second.order};
  });
  for (auto& [client, packet] : arrived) Arrive(*client, packet);

  core_.Tick(now_);
  for (Datagram& datagram : core_.TakeOutgoing()) {
    auto it = open_.find(datagram.peer);
    if (it == open_.end()) continue;
    it->second->toClient_.Send({.kind = LoopbackPacket::Kind::Data,
                                .peer = datagram.peer,
                                .channel = datagram.channel,
                                .bytes = std::move(datagram.bytes)},
                               now_, random_);
  }
  // After the datagrams, because Close removes the handle and they would then find no client.
  // Reliable ones also reach the client before the Close.
  for (PeerId peer : core_.TakeDisconnects()) Close(peer);
}

void LoopbackNetwork::Arrive(LoopbackClient& client, const LoopbackPacket& packet) {
  switch (packet.kind) {
    case LoopbackPacket::Kind::Open:
      open_[packet.peer] = &client;
      client.toClient_.Send({.kind = LoopbackPacket::Kind::Open, .peer = packet.peer}, now_, random_);
      core_.OnConnect(packet.peer, now_);
      break;
    case LoopbackPacket::Kind::Data:
      // Unreliable data may arrive before its Open or after its Close.
      if (open_.contains(packet.peer)) core_.OnReceive(packet.peer, packet.bytes, now_);
      break;
    case LoopbackPacket::Kind::Close:
      Close(packet.peer);
      break;
  }
}

void LoopbackNetwork::Close(PeerId peer) {
  auto it = open_.find(peer);
  // When both sides close, the second close finds nothing, so the core hears of the disconnect
  // once.
  if (it == open_.end()) return;
  it->second->toClient_.Send({.kind = LoopbackPacket::Kind::Close, .peer = peer}, now_, random_);
  open_.erase(it);
  core_.OnDisconnect(peer);
}

}  // namespace service
