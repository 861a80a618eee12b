#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "service/Datagram.h"
#include "service/LoopbackClient.h"
#include "service/LoopbackLink.h"
#include "service/RelayCore.h"
#include "service/RelaySettings.h"

namespace service {

// A relay and its clients in one process, on a simulated clock. Each client has a link in each
// direction with its own LinkConditions; every random choice of every link comes from the one generator
// seeded here, so the same seed and the same calls give the same deliveries in the same order.
//
// Driven in lockstep, one frame at a time at simulated time t:
//   network.Advance(t);                         // the relay takes what reached it by t and answers
//   for each client: client.Poll(t), then Send  // a client takes what reached it by t
class LoopbackNetwork {
 public:
  explicit LoopbackNetwork(uint64_t seed, RelaySettings settings = {});
  ~LoopbackNetwork();
  LoopbackNetwork(const LoopbackNetwork&) = delete;
  LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

  // A new client end with the same conditions both ways; it lives as long as the network.
  LoopbackClient& AddClient(LinkConditions conditions = {});

  // One relay frame at `now` (a reading earlier than the last one counts as the last one): opens,
  // datagrams and closes that reached the relay by then, in arrival order; Tick; the relay's datagrams
  // and disconnects onto the links to the clients.
  void Advance(double now);
  double Now() const { return now_; }

  const RelayCore& Core() const { return core_; }

 private:
  friend class LoopbackClient;

  void Arrive(LoopbackClient& client, const LoopbackPacket& packet);
  // The relay ends a connection it holds and tells the client.
  void Close(PeerId peer);

  RelayCore core_;
  LinkRandom random_;
  double now_ = 0;
  PeerId nextPeer_ = 1;
  std::vector<std::unique_ptr<LoopbackClient>> clients_;
  // The connections the relay holds, by its handle.
  std::map<PeerId, LoopbackClient*> open_;
};

}  // namespace service
