// The relay under a match's load: rooms of 16 players, each streaming a 14-byte character state 20 times a
// second to the 15 others, with the relay on one core. Over the loopback transport the relay runs as fast
// as it can; over ENet on 127.0.0.1 it runs in real time, and so does a raw ENet echo server that forwards
// the same load without the protocol, so that the relay's cost is a ratio measured in the same run.
//
// Counters: states delivered per second (of the load, and per second of server work: what one core can
// carry), datagrams the server sends per second, bytes on the wire per character update (into and out of
// the server, per state a player sends) and the 99th percentile of the time from one player's send to
// another's receipt; relay_added_p99_us is the relay's figure less the echo server's.
#include <enet/enet.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/EnetClientTransport.h"
#include "service/EnetRelayHost.h"
#include "service/Framing.h"
#include "service/LoopbackNetwork.h"
#include "service/Protocol.h"
#include "service/RelayOptions.h"

namespace {

using namespace service;
using Clock = std::chrono::steady_clock;

constexpr int ROOM_SIZE = 16;
constexpr size_t STATE_BYTES = 14;
constexpr double SEND_RATE = 20;
// Streaming before and after what is measured: the load settles, then the last states land.
constexpr double SETTLE_SECONDS = 0.25;
constexpr double DRAIN_SECONDS = 0.1;

uint64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// A character state: the room (for the echo server), then the send time.
Bytes State(int room) {
  Bytes state(STATE_BYTES, 0);
  uint16_t room16 = static_cast<uint16_t>(room);
  uint64_t sent = NowNs();
  std::memcpy(state.data(), &room16, 2);
  std::memcpy(state.data() + 2, &sent, 8);
  return state;
}

// The states sent between two clock readings are the measured ones.
struct Window {
  uint64_t from = 0;
  uint64_t until = 0;
};

void Measure(std::span<const uint8_t> state, const Window& window, std::vector<double>& latencies) {
  if (state.size() != STATE_BYTES) return;
  uint64_t sent;
  std::memcpy(&sent, state.data() + 2, 8);
  if (sent >= window.from && sent < window.until) latencies.push_back((NowNs() - sent) / 1000.0);
}

double Percentile99(std::vector<double> values) {
  if (values.empty()) return 0;
  auto at = values.begin() + static_cast<ptrdiff_t>(values.size() * 99 / 100);
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// One player over a transport: speaking the protocol to the relay, or raw to the echo server.
class Player {
 public:
  Player(ClientTransport& transport, int room, bool creator, bool raw)
      : transport_(transport), room_(room), creator_(creator), raw_(raw) {}

  // Streaming may start once every player of the room has seen the others' characters.
  bool Ready() const {
    return raw_ ? connected_ : stage_ == Stage::Spawned && othersSpawned_ == ROOM_SIZE - 1;
  }
  uint64_t Sent() const { return sent_; }

  // The next step towards streaming: say hello, enter the room, spawn the character.
  void Advance() {
    if (raw_ || !connected_) return;
    if (stage_ == Stage::Connected) {
      Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Bench"});
      stage_ = Stage::Welcoming;
    } else if (stage_ == Stage::Welcomed) {
      std::string name = "Room" + std::to_string(room_);
      if (creator_) {
        Send(CreateRoom{.name = name, .maxPlayers = ROOM_SIZE, .visible = true, .open = true});
      } else {
        Send(JoinRoom{.name = name});
      }
      stage_ = Stage::Joining;
    } else if (stage_ == Stage::Joined) {
      Send(Spawn{.viewId = View(), .templateName = "Player"});
      stage_ = Stage::Spawned;
    }
  }

  void SendState(bool counted) {
    if (raw_) {
      transport_.Send(Channel::Unreliable, State(room_));
    } else {
      Send(Stream{.viewId = View(), .sequence = ++sequence_, .data = State(room_)});
    }
    if (counted) ++sent_;
  }

  void Poll(double now, const Window& window, std::vector<double>& latencies) {
    for (TransportEvent& event : transport_.Poll(now)) {
      if (event.type == TransportEventType::Connected) connected_ = true;
      if (event.type != TransportEventType::Received) continue;
      if (raw_) {
        Measure(event.bytes, window, latencies);
        continue;
      }
      for (std::span<const uint8_t> frame : SplitFrames(event.bytes).messages) Read(frame, window, latencies);
    }
  }

 private:
  enum class Stage { Connected, Welcoming, Welcomed, Joining, Joined, Spawned };

  int32_t View() const { return actor_ * VIEW_ID_BLOCK + 1; }

  void Send(const Message& message) {
    std::vector<uint8_t> datagram;
    AppendFrame(datagram, Encode(message));
    transport_.Send(ChannelOf(KindOf(message)), datagram);
  }

  void Read(std::span<const uint8_t> frame, const Window& window, std::vector<double>& latencies) {
    std::string error;
    std::optional<Message> message = Decode(frame, Direction::ToClient, error);
    if (!message) return;
    if (const Streamed* streamed = std::get_if<Streamed>(&*message)) {
      Measure(streamed->data, window, latencies);
    } else if (std::holds_alternative<Welcome>(*message)) {
      stage_ = Stage::Welcomed;
    } else if (const Joined* joined = std::get_if<Joined>(&*message)) {
      actor_ = joined->actor;
      stage_ = Stage::Joined;
    } else if (const Refused* refused = std::get_if<Refused>(&*message)) {
      // Came before the room's creator made it: again.
      if (refused->request == MessageKind::JoinRoom) stage_ = Stage::Welcomed;
    } else if (std::holds_alternative<Spawned>(*message)) {
      ++othersSpawned_;
    }
  }

  ClientTransport& transport_;
  int room_;
  bool creator_;
  bool raw_;
  bool connected_ = false;
  Stage stage_ = Stage::Connected;
  int othersSpawned_ = 0;
  int32_t actor_ = 0;
  uint32_t sequence_ = 0;
  uint64_t sent_ = 0;
};

// A server frame: it reports how many messages it sent.
using ServerFrame = std::function<uint64_t()>;

struct LoadResult {
  double seconds = 0;  // measured
  uint64_t sent = 0;
  std::vector<double> latencies;  // one per delivered state, in microseconds
  uint64_t wireBytes = 0;
  uint64_t datagramsOut = 0;
  double serverBusy = 0;  // seconds inside the server's frames while measured
  // Each measured server frame: its length in microseconds and the messages it sent.
  std::vector<std::pair<double, uint64_t>> frames;

  void AddFrame(Clock::duration length, uint64_t messages) {
    serverBusy += Seconds(length);
    frames.emplace_back(Seconds(length) * 1e6, messages);
  }
  // A state spends at most its frame inside the server: the 99th percentile over the messages sent.
  double InServerP99() const {
    std::vector<std::pair<double, uint64_t>> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    uint64_t total = 0, seen = 0;
    for (const auto& f : sorted) total += f.second;
    for (const auto& f : sorted) {
      seen += f.second;
      if (seen * 100 >= total * 99) return f.first;
    }
    return 0;
  }
};

// Runs `frame`, timed, into `result` when `measured`.
void RunFrame(const ServerFrame& frame, bool measured, LoadResult& result) {
  auto start = Clock::now();
  uint64_t messages = frame();
  if (measured) result.AddFrame(Clock::now() - start, messages);
}

// Runs server frames and the players' polls until every player is ready; false after five seconds.
bool SetUp(std::vector<std::unique_ptr<Player>>& players, const ServerFrame& serverFrame,
           const std::function<double()>& clock) {
  auto deadline = Clock::now() + std::chrono::seconds(5);
  std::vector<double> none;
  while (Clock::now() < deadline) {
    serverFrame();
    bool ready = true;
    for (auto& p : players) {
      p->Poll(clock(), {}, none);
      p->Advance();
      ready = ready && p->Ready();
    }
    if (ready) return true;
  }
  return false;
}

// One server under load in real time: its frame, its traffic counters and its players.
struct RealTimeLoad {
  ServerFrame frame;
  std::function<WireCounters()> wire;
  std::vector<std::unique_ptr<Player>> players;
  LoadResult result{};
};

// Streams through every load at once, so that each meets the same machine: one frame of each server,
// then its players, in turn. Each player sends at its own even offset within the send period.
void StreamInRealTime(std::vector<RealTimeLoad*> loads, double seconds) {
  const double period = 1 / SEND_RATE;
  std::vector<std::vector<double>> nextSend;
  for (RealTimeLoad* load : loads) {
    load->result.seconds = seconds;
    size_t count = load->players.size();
    nextSend.emplace_back();
    for (size_t i = 0; i < count; ++i) nextSend.back().push_back(period * i / count);
  }
  auto start = Clock::now();
  uint64_t startNs = NowNs();
  Window window{.from = startNs + static_cast<uint64_t>(SETTLE_SECONDS * 1e9),
                .until = startNs + static_cast<uint64_t>((SETTLE_SECONDS + seconds) * 1e9)};
  std::vector<std::optional<WireCounters>> first(loads.size()), last(loads.size());
  for (double t = 0; t < SETTLE_SECONDS + seconds + DRAIN_SECONDS; t = Seconds(Clock::now() - start)) {
    bool measured = t >= SETTLE_SECONDS && t < SETTLE_SECONDS + seconds;
    for (size_t l = 0; l < loads.size(); ++l) {
      RealTimeLoad& load = *loads[l];
      if (measured && !first[l]) first[l] = load.wire();
      if (!measured && first[l] && !last[l]) last[l] = load.wire();
      RunFrame(load.frame, measured, load.result);
      for (size_t i = 0; i < load.players.size(); ++i) {
        load.players[i]->Poll(t, window, load.result.latencies);
        if (t < SETTLE_SECONDS + seconds && t >= nextSend[l][i]) {
          load.players[i]->SendState(measured);
          // A send that comes too late is not made up for, as in a game's late frame.
          while (nextSend[l][i] <= t) nextSend[l][i] += period;
        }
      }
    }
  }
  for (size_t l = 0; l < loads.size(); ++l) {
    LoadResult& r = loads[l]->result;
    for (auto& p : loads[l]->players) r.sent += p->Sent();
    r.wireBytes =
        (last[l]->bytesSent - first[l]->bytesSent) + (last[l]->bytesReceived - first[l]->bytesReceived);
    r.datagramsOut = last[l]->datagramsSent - first[l]->datagramsSent;
  }
}

void Report(benchmark::State& state, const std::string& prefix, const LoadResult& r) {
  double delivered = static_cast<double>(r.latencies.size());
  state.counters[prefix + "delivered/s"] = delivered / r.seconds;
  state.counters[prefix + "delivered/core_s"] = r.serverBusy > 0 ? delivered / r.serverBusy : 0;
  state.counters[prefix + "datagrams/s"] = r.datagramsOut / r.seconds;
  state.counters[prefix + "wire_B/update"] = r.sent ? static_cast<double>(r.wireBytes) / r.sent : 0;
  state.counters[prefix + "p99_us"] = Percentile99(r.latencies);
  state.counters[prefix + "in_server_p99_us"] = r.InServerP99();
}

// The baseline: a raw ENet server that forwards each state to the rest of its room, learning the rooms
// from the states themselves.
class EchoServer {
 public:
  explicit EchoServer(size_t peers) {
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    host_ = enet_host_create(&address, peers + 16, 2, 0, 0);
    if (!host_) return;
    host_->maximumPacketSize = MAX_DATAGRAM_SIZE;
    host_->maximumWaitingData = 64 * 1024;
  }
  ~EchoServer() {
    if (host_) enet_host_destroy(host_);
    enet_deinitialize();
  }
  EchoServer(const EchoServer&) = delete;
  EchoServer& operator=(const EchoServer&) = delete;

  bool Ok() const { return host_ != nullptr; }
  uint16_t Port() const { return host_->address.port; }

  // Returns the states it forwarded.
  uint64_t Frame() {
    uint64_t forwarded = 0;
    ENetEvent event;
    if (enet_host_service(host_, &event, 0) > 0) {
      do {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) forwarded += Forward(event);
      } while (enet_host_check_events(host_, &event) > 0);
    }
    enet_host_flush(host_);
    return forwarded;
  }

  // ENet's own counters, which a few seconds of this load do not wrap.
  WireCounters Wire() const {
    return {.bytesSent = host_->totalSentData,
            .datagramsSent = host_->totalSentPackets,
            .bytesReceived = host_->totalReceivedData,
            .datagramsReceived = host_->totalReceivedPackets};
  }

 private:
  uint64_t Forward(const ENetEvent& event) {
    uint64_t forwarded = 0;
    ENetPacket* in = event.packet;
    if (in->dataLength == STATE_BYTES) {
      uint16_t room;
      std::memcpy(&room, in->data, 2);
      std::vector<ENetPeer*>& members = rooms_[room];
      if (std::find(members.begin(), members.end(), event.peer) == members.end())
        members.push_back(event.peer);
      ENetPacket* out = enet_packet_create(in->data, in->dataLength, 0);
      for (ENetPeer* peer : members) {
        if (peer != event.peer && enet_peer_send(peer, 1, out) == 0) ++forwarded;
      }
      if (out->referenceCount == 0) enet_packet_destroy(out);
    }
    enet_packet_destroy(in);
    return forwarded;
  }

  ENetHost* host_ = nullptr;
  std::map<uint16_t, std::vector<ENetPeer*>> rooms_;
};

// Players on ENet clients of the server at `port`.
std::vector<std::unique_ptr<Player>> EnetPlayers(std::deque<EnetClientTransport>& transports, uint16_t port,
                                                 int count, bool raw) {
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < count; ++i) {
    transports.emplace_back(EnetClientSettings{.host = "127.0.0.1", .port = port});
    transports.back().Connect();
    players.push_back(std::make_unique<Player>(transports.back(), i / ROOM_SIZE, i % ROOM_SIZE == 0, raw));
  }
  return players;
}

// The relay over the loopback transport, simulated at 60 frames a second as fast as it runs: a
// quarter-second to settle, then ten simulated seconds measured. The server's work is the time inside
// Advance; the wire is the datagrams' bytes, without any transport header.
void RelayOverLoopback(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  const double frameSeconds = 1.0 / 60;
  const int settleFrames = 15, measuredFrames = 600, drainFrames = 2;
  for (auto _ : state) {
    LoopbackNetwork network(1);
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < rooms * ROOM_SIZE; ++i) {
      LoopbackClient& client = network.AddClient();
      client.Connect();
      players.push_back(std::make_unique<Player>(client, i / ROOM_SIZE, i % ROOM_SIZE == 0, false));
    }
    double now = 0;
    ServerFrame frame = [&] {
      uint64_t before = network.Core().Stats().messagesOut;
      network.Advance(now += frameSeconds);
      return network.Core().Stats().messagesOut - before;
    };
    if (!SetUp(players, frame, [&] { return now; })) {
      state.SkipWithError("players did not get into their rooms");
      return;
    }
    LoadResult r;
    r.seconds = measuredFrames * frameSeconds;
    Window window{.from = UINT64_MAX, .until = UINT64_MAX};
    RelayStats before{};
    for (int f = 0; f < settleFrames + measuredFrames + drainFrames; ++f) {
      bool measured = f >= settleFrames && f < settleFrames + measuredFrames;
      if (f == settleFrames) {
        window.from = NowNs();
        before = network.Core().Stats();
      }
      if (f == settleFrames + measuredFrames) window.until = NowNs();
      RunFrame(frame, measured, r);
      for (size_t i = 0; i < players.size(); ++i) {
        players[i]->Poll(now, window, r.latencies);
        if (f < settleFrames + measuredFrames && (f + i) % 3 == 0) players[i]->SendState(measured);
      }
    }
    RelayStats after = network.Core().Stats();
    for (auto& p : players) r.sent += p->Sent();
    r.wireBytes = (after.bytesIn - before.bytesIn) + (after.bytesOut - before.bytesOut);
    r.datagramsOut = after.datagramsOut - before.datagramsOut;
    // delivered/s and datagrams/s are per simulated second: what the load asks for.
    Report(state, "", r);
  }
}
BENCHMARK(RelayOverLoopback)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same load through the relay on ENet and through a raw ENet echo server, side by side for one
// measured second of real time; every client and both servers share this thread.
void RelayAgainstEchoOverEnet(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0)) * ROOM_SIZE;
  for (auto _ : state) {
    // Every client of the run comes from this one address, at once.
    EnetRelayHost host(RelaySettings{.maxPeersPerAddress = EnetRelayHost::MAX_PEERS,
                                     .maxConnectsPerAddressPerSecond = 1'000'000,
                                     .flushDelay = RelayOptions::DEFAULT_FLUSH_DELAY});
    EchoServer server(count);
    if (!host.Start(0, "127.0.0.1") || !server.Ok()) {
      state.SkipWithError("cannot open the servers");
      return;
    }
    std::deque<EnetClientTransport> transports;
    RealTimeLoad relay{.frame =
                           [&] {
                             uint64_t before = host.Core().Stats().messagesOut;
                             host.Service(0);
                             return host.Core().Stats().messagesOut - before;
                           },
                       .wire = [&] { return host.Wire(); },
                       .players = EnetPlayers(transports, host.Port(), count, false)};
    RealTimeLoad echo{.frame = [&] { return server.Frame(); },
                      .wire = [&] { return server.Wire(); },
                      .players = EnetPlayers(transports, server.Port(), count, true)};
    if (!SetUp(relay.players, relay.frame, [] { return 0.0; }) ||
        !SetUp(echo.players, echo.frame, [] { return 0.0; })) {
      state.SkipWithError("clients did not connect or get into their rooms");
      return;
    }
    StreamInRealTime({&relay, &echo}, 1);
    Report(state, "relay_", relay.result);
    Report(state, "echo_", echo.result);
    state.counters["relay_added_p99_us"] = relay.result.InServerP99() - echo.result.InServerP99();
    double relayCost = relay.result.serverBusy / std::max<size_t>(relay.result.latencies.size(), 1);
    double echoCost = echo.result.serverBusy / std::max<size_t>(echo.result.latencies.size(), 1);
    state.counters["relay/echo_cost"] = echoCost > 0 ? relayCost / echoCost : 0;
  }
}
BENCHMARK(RelayAgainstEchoOverEnet)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
