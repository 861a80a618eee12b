#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "service/Datagram.h"
#include "service/RelayCore.h"
#include "service/RelaySettings.h"
#include "service/RelayStats.h"

namespace service {

// The relay on UDP: an ENet server host around one RelayCore. Peer handles are never reused. The relay's
// clock is a monotonic clock in seconds since the host was made. A connection request gets a peer only
// when it carries the ConnectCookie the relay answered the address's earlier request with, and when its
// address has neither its share of peers nor of requests; a peer that does not complete its connection
// within RelaySettings::halfOpenTimeout is reset.
class EnetRelayHost {
 public:
  // The most peers one host serves (ENet numbers at most 4095 per host).
  static constexpr size_t MAX_PEERS = 4000;

  explicit EnetRelayHost(RelaySettings settings = {});
  ~EnetRelayHost();
  EnetRelayHost(const EnetRelayHost&) = delete;
  EnetRelayHost& operator=(const EnetRelayHost&) = delete;

  // Listens on UDP `port` at the IPv4 `address` ("0.0.0.0" for every interface); port 0 picks a free
  // one (see Port). False, with Error set, when it cannot.
  bool Start(uint16_t port, const std::string& address = "0.0.0.0");
  const std::string& Error() const { return error_; }
  uint16_t Port() const;

  // One relay frame: waits up to `maxWaitMs` for traffic, hands what arrived to the core, ticks it,
  // sends its datagrams and then disconnects the peers it dropped once their last datagrams are out.
  void Service(int maxWaitMs);

  double Now() const;
  const RelayCore& Core() const { return core_; }
  // Since Start.
  WireCounters Wire() const { return wire_; }
  // The share of its time the relay's thread worked, or was kept from its core by other work, over the
  // last tenth of a second (its waits for traffic excluded), as the core was last told it.
  double BusyShare() const { return busyShare_; }
  // ENet peers whose connection is not complete yet.
  size_t PendingConnections() const;

 private:
  struct Enet;

  RelayCore core_;
  std::chrono::steady_clock::time_point start_;
  std::unique_ptr<Enet> enet_;
  std::string error_;
  WireCounters wire_;
  // The window in which the relay's busy share is being measured: its start, and the thread's busy
  // seconds then.
  double busySince_ = -1;
  double busySeconds_ = 0;
  double busyShare_ = 0;
  // The peers sent to in this pass, kept between passes so that a pass does not allocate.
  std::vector<PeerId> sentTo_;
};

}  // namespace service
