// The relay under a match's load: rooms of 16 players, each streaming a 14-byte character state 20 times a
// second to the 15 others.
//
// Over the loopback transport the relay runs as fast as it can on a simulated clock: its cost per state
// delivered, without any transport.
//
// Over ENet on 127.0.0.1 the relay runs on a thread of its own pinned to one core, the players (the same
// code as rooster-load) on the other cores, and so does a plain relay written straight on ENet that
// forwards each packet to the others of its room, in the same run. A server keeps up with a load while
// it delivers at least 95% of the states with a 99th percentile latency of at most 50 ms.
//
// Counters: states delivered a second, latency percentiles, IP bytes per delivered state (headers
// included: what the wire carries per state) and states per datagram, for our relay (relay_) and the
// plain one (plain_); RoomsKeptUp raises the rooms by 16 until each server stops keeping up.
#include <enet/enet.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "service/EnetRelayHost.h"
#include "service/Framing.h"
#include "service/LoadPlayer.h"
#include "service/LoopbackNetwork.h"
#include "service/RelayLoad.h"
#include "service/RelayOptions.h"

namespace {

// Every allocation of the process, so that a benchmark can count those of its loop.
std::atomic<uint64_t> allocations{0};

}  // namespace

// The replacements pair malloc with free, as they must; GCC sees only the new and the free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {

using namespace service;

constexpr int ROOM_SIZE = 16;
constexpr size_t STATE_BYTES = 14;

// The plain relay: forwards each state to the rest of its room, learning the rooms from the states
// themselves (their first two bytes).
class PlainRelay {
 public:
  explicit PlainRelay(size_t peers) {
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    host_ = enet_host_create(&address, peers + 16, 2, 0, 0);
  }
  ~PlainRelay() {
    if (host_) enet_host_destroy(host_);
    enet_deinitialize();
  }
  PlainRelay(const PlainRelay&) = delete;
  PlainRelay& operator=(const PlainRelay&) = delete;

  bool Ok() const { return host_ != nullptr; }
  uint16_t Port() const { return host_->address.port; }

  void Service(int waitMs) {
    ENetEvent event;
    if (enet_host_service(host_, &event, static_cast<enet_uint32>(waitMs)) > 0) {
      do {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) Forward(event);
      } while (enet_host_check_events(host_, &event) > 0);
    }
    enet_host_flush(host_);
  }

 private:
  void Forward(const ENetEvent& event) {
    ENetPacket* in = event.packet;
    if (in->dataLength >= 2) {
      uint16_t room;
      std::memcpy(&room, in->data, 2);
      std::vector<ENetPeer*>& members = rooms_[room];
      if (std::find(members.begin(), members.end(), event.peer) == members.end())
        members.push_back(event.peer);
      ENetPacket* out = enet_packet_create(in->data, in->dataLength, 0);
      for (ENetPeer* peer : members) {
        if (peer != event.peer) enet_peer_send(peer, 1, out);
      }
      if (out->referenceCount == 0) enet_packet_destroy(out);
    }
    enet_packet_destroy(in);
  }

  ENetHost* host_ = nullptr;
  std::map<uint16_t, std::vector<ENetPeer*>> rooms_;
};

// The cores the process may use: the first for the server, the rest for the players.
std::vector<int> Cores() {
  cpu_set_t set;
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    for (int c = 0; c < CPU_SETSIZE; ++c) {
      if (CPU_ISSET(c, &set)) cores.push_back(c);
    }
  }
  return cores;
}

void PinThisThread(std::span<const int> cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cores) CPU_SET(c, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// What a server's thread did over the measured seconds of a load.
struct ServerWork {
  double cpuSeconds = 0;
  uint64_t passes = 0;
};

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs `service` in a loop on a thread named `name` (for a profile) pinned to `core` while the load runs
// on the calling thread, pinned with its players to `others`. The thread notes its processor time and
// passes every few milliseconds, so that `work` gets them over the measured seconds.
RelayLoadReport UnderLoad(const char* name, const std::function<void()>& service, int core,
                          std::span<const int> others, const RelayLoadSettings& settings, ServerWork& work) {
  struct Sample {
    uint64_t ns;
    double cpu;
    uint64_t passes;
  };
  std::vector<Sample> samples;
  std::atomic<bool> stop{false};
  std::thread server([&] {
    pthread_setname_np(pthread_self(), name);
    PinThisThread(std::span<const int>(&core, 1));
    uint64_t passes = 0;
    uint64_t nextSample = 0;
    while (!stop) {
      service();
      ++passes;
      const uint64_t now = LoadPlayer::SteadyNs();
      if (now >= nextSample) {
        samples.push_back({now, ThreadCpuSeconds(), passes});
        nextSample = now + 5'000'000;
      }
    }
  });
  const std::vector<int> before = Cores();
  PinThisThread(others);
  RelayLoadReport report = RunRelayLoad(settings);
  PinThisThread(before);
  stop = true;
  server.join();
  auto at = [&](uint64_t ns) {
    auto it = std::lower_bound(samples.begin(), samples.end(), ns,
                               [](const Sample& s, uint64_t t) { return s.ns < t; });
    return it == samples.end() ? samples.back() : *it;
  };
  if (report.ok && !samples.empty()) {
    const Sample from = at(report.measuredFromNs), until = at(report.measuredUntilNs);
    work = {until.cpu - from.cpu, until.passes - from.passes};
  }
  return report;
}

// `busy`, when given, gets the relay thread's mean busy share over the run.
RelayLoadReport LoadOnRelay(int rooms, double seconds, ServerWork& work, double* busy = nullptr) {
  const std::vector<int> cores = Cores();
  EnetRelayHost host(RelaySettings{.maxPeers = EnetRelayHost::MAX_PEERS,
                                   .maxRooms = 1000,
                                   .maxMessagesPerSecond = 1'000'000,
                                   .maxPeersPerAddress = EnetRelayHost::MAX_PEERS,
                                   .maxConnectsPerAddressPerSecond = 1'000'000,
                                   .flushDelay = RelayOptions::DEFAULT_FLUSH_DELAY});
  if (!host.Start(0, "127.0.0.1")) return {.error = host.Error()};
  const RelayLoadSettings settings{.port = host.Port(),
                                   .rooms = rooms,
                                   .players = ROOM_SIZE,
                                   .stateBytes = STATE_BYTES,
                                   .seconds = seconds};
  double sum = 0;
  int samples = 0;
  RelayLoadReport report = UnderLoad(
      "our-relay",
      [&] {
        host.Service(1);
        sum += host.BusyShare();
        ++samples;
      },
      cores.front(), std::span(cores).subspan(1), settings, work);
  if (busy) *busy = samples ? sum / samples : 0;
  return report;
}

RelayLoadReport LoadOnPlainRelay(int rooms, double seconds, ServerWork& work) {
  const std::vector<int> cores = Cores();
  PlainRelay plain(static_cast<size_t>(rooms * ROOM_SIZE));
  if (!plain.Ok()) return {.error = "cannot open the plain relay"};
  const RelayLoadSettings settings{.port = plain.Port(),
                                   .rooms = rooms,
                                   .players = ROOM_SIZE,
                                   .stateBytes = STATE_BYTES,
                                   .seconds = seconds,
                                   .raw = true};
  return UnderLoad(
      "plain-relay", [&] { plain.Service(1); }, cores.front(), std::span(cores).subspan(1), settings, work);
}

void Report(benchmark::State& state, const std::string& prefix, const RelayLoadReport& r,
            const ServerWork& work) {
  state.counters[prefix + "delivered/s"] = r.DeliveredPerSecond();
  state.counters[prefix + "loss"] = r.LossFraction();
  state.counters[prefix + "p50_ms"] = r.p50Ms;
  state.counters[prefix + "p99_ms"] = r.p99Ms;
  state.counters[prefix + "ipB/state"] = r.IpBytesPerDelivered();
  state.counters[prefix + "states/datagram"] = r.StatesPerDatagram();
  state.counters[prefix + "kept_up"] = r.KeptUp();
  // The server's processor time per state delivered: what decides how many rooms one core carries.
  state.counters[prefix + "cpu_us/state"] =
      r.delivered ? work.cpuSeconds * 1e6 / static_cast<double>(r.delivered) : 0;
  state.counters[prefix + "passes/s"] = r.seconds > 0 ? static_cast<double>(work.passes) / r.seconds : 0;
}

// The relay over the loopback transport, simulated at 60 frames a second as fast as it runs: a
// quarter-second to settle, then ten simulated seconds measured. The server's work is the time inside
// Advance.
void RelayOverLoopback(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  const double frameSeconds = 1.0 / 60;
  const int settleFrames = 15, measuredFrames = 600, drainFrames = 2;
  for (auto _ : state) {
    LoopbackNetwork network(1);
    std::vector<LoadPlayer> players;
    players.reserve(static_cast<size_t>(rooms * ROOM_SIZE));
    for (int i = 0; i < rooms * ROOM_SIZE; ++i) {
      LoopbackClient& client = network.AddClient();
      client.Connect();
      players.emplace_back(client, LoadPlayer::Setup{.room = i / ROOM_SIZE,
                                                     .creator = i % ROOM_SIZE == 0,
                                                     .roomSize = ROOM_SIZE,
                                                     .stateBytes = STATE_BYTES});
    }
    double now = 0;
    LatencyHistogram latencies;
    LoadPlayer::Window window;
    for (int f = 0;
         f < 600 && !std::all_of(players.begin(), players.end(), [](auto& p) { return p.Ready(); }); ++f) {
      network.Advance(now += frameSeconds);
      for (LoadPlayer& p : players) {
        p.Poll(now, window, latencies);
        p.Advance();
      }
    }
    if (!std::all_of(players.begin(), players.end(), [](auto& p) { return p.Ready(); })) {
      state.SkipWithError("players did not get into their rooms");
      return;
    }
    double busy = 0;
    for (int f = 0; f < settleFrames + measuredFrames + drainFrames; ++f) {
      const bool measured = f >= settleFrames && f < settleFrames + measuredFrames;
      if (f == settleFrames) window.measuredFrom = LoadPlayer::SteadyNs();
      if (f == settleFrames + measuredFrames) window.measuredUntil = LoadPlayer::SteadyNs();
      const uint64_t start = LoadPlayer::SteadyNs();
      network.Advance(now += frameSeconds);
      if (measured) busy += static_cast<double>(LoadPlayer::SteadyNs() - start) / 1e9;
      for (size_t i = 0; i < players.size(); ++i) {
        players[i].Poll(now, window, latencies);
        if (f < settleFrames + measuredFrames && (f + i) % 3 == 0) players[i].SendState(window);
      }
    }
    state.counters["delivered/core_s"] = busy > 0 ? static_cast<double>(latencies.Count()) / busy : 0;
  }
}
BENCHMARK(RelayOverLoopback)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

// The relay core alone on the hot path: a room of 16 whose players each send a state, one datagram each,
// and the core's output taken every 16 states (a relay pass). Counts the allocations of the loop per
// state delivered: the datagrams that leave allocate, the states in them do not.
void RelayCoreStreamPath(benchmark::State& state) {
  RelayCore core(RelaySettings{.maxMessagesPerSecond = 1'000'000'000});
  auto send = [&](PeerId peer, const Message& message) {
    std::vector<uint8_t> datagram;
    AppendFrame(datagram, Encode(message));
    core.OnReceive(peer, datagram, 0);
  };
  for (PeerId peer = 1; peer <= ROOM_SIZE; ++peer) {
    core.OnConnect(peer, 0);
    send(peer, Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Load"});
    if (peer == 1) {
      send(peer, CreateRoom{.name = "Load", .maxPlayers = ROOM_SIZE, .visible = true, .open = true});
    } else {
      send(peer, JoinRoom{.name = "Load"});
    }
    send(peer, Spawn{.viewId = static_cast<int32_t>(peer) * VIEW_ID_BLOCK + 1, .templateName = "Player"});
  }
  core.TakeOutgoing();
  // Each player's next state, encoded ahead.
  std::vector<std::vector<uint8_t>> datagrams(ROOM_SIZE);
  uint32_t sequence = 0;
  auto encode = [&] {
    ++sequence;
    for (PeerId peer = 1; peer <= ROOM_SIZE; ++peer) {
      datagrams[peer - 1].clear();
      AppendFrame(datagrams[peer - 1], Encode(Stream{.viewId = static_cast<int32_t>(peer) * VIEW_ID_BLOCK + 1,
                                                     .sequence = sequence,
                                                     .data = Bytes(STATE_BYTES, 7)}));
    }
  };
  uint64_t delivered = 0, allocated = 0, datagramsOut = 0;
  for (auto _ : state) {
    state.PauseTiming();
    encode();
    const uint64_t before = allocations.load();
    state.ResumeTiming();
    for (PeerId peer = 1; peer <= ROOM_SIZE; ++peer) core.OnReceive(peer, datagrams[peer - 1], 0);
    const std::vector<Datagram> out = core.TakeOutgoing();
    state.PauseTiming();
    allocated += allocations.load() - before;
    datagramsOut += out.size();
    delivered += ROOM_SIZE * (ROOM_SIZE - 1);
    state.ResumeTiming();
  }
  state.counters["states/s"] =
      benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
  state.counters["allocs/state"] = static_cast<double>(allocated) / static_cast<double>(delivered);
  state.counters["allocs/datagram"] = static_cast<double>(allocated) / static_cast<double>(datagramsOut);
}
BENCHMARK(RelayCoreStreamPath);

// Both servers under the same load, one after the other: 16 rooms, and 56 and 96, about where the plain
// relay stops keeping up.
void RelayAgainstPlainRelay(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (Cores().size() < 2) {
      state.SkipWithError("needs two cores");
      return;
    }
    double busy = 0;
    ServerWork relayWork, plainWork;
    const RelayLoadReport relay = LoadOnRelay(rooms, 3, relayWork, &busy);
    const RelayLoadReport plain = LoadOnPlainRelay(rooms, 3, plainWork);
    if (!relay.ok || !plain.ok) {
      state.SkipWithError((relay.error + " " + plain.error).c_str());
      return;
    }
    Report(state, "relay_", relay, relayWork);
    Report(state, "plain_", plain, plainWork);
    state.counters["relay_busy"] = busy;
  }
}
BENCHMARK(RelayAgainstPlainRelay)->Arg(16)->Arg(56)->Arg(96)->Iterations(1)->Unit(benchmark::kMillisecond);

// The most rooms each server keeps up with, in steps of 16, both servers taking each step in turn (so that
// the machine's other work weighs on both alike); our relay's figures also at the plain relay's limit.
void RoomsKeptUp(benchmark::State& state) {
  struct Server {
    std::string name;
    std::function<RelayLoadReport(int, ServerWork&)> load;
    int kept = 0;
    bool going = true;
    RelayLoadReport last{};
    ServerWork work{};
  };
  for (auto _ : state) {
    std::vector<Server> servers;
    servers.push_back({"relay_", [](int rooms, ServerWork& work) { return LoadOnRelay(rooms, 2, work); }});
    servers.push_back(
        {"plain_", [](int rooms, ServerWork& work) { return LoadOnPlainRelay(rooms, 2, work); }});
    Server &relay = servers[0], &plain = servers[1];
    RelayLoadReport relayAtPlainLimit;
    ServerWork relayWorkAtPlainLimit;
    for (int rooms = 16; rooms <= 240 && (relay.going || plain.going); rooms += 16) {
      RelayLoadReport relayHere;
      ServerWork relayWorkHere;
      for (Server& server : servers) {
        if (!server.going) continue;
        ServerWork work;
        const RelayLoadReport report = server.load(rooms, work);
        if (&server == &relay) {
          relayHere = report;
          relayWorkHere = work;
        }
        if (!report.KeptUp()) {
          server.going = false;
          continue;
        }
        server.kept = rooms;
        server.last = report;
        server.work = work;
      }
      if (plain.kept == rooms) {
        relayAtPlainLimit = relayHere;
        relayWorkAtPlainLimit = relayWorkHere;
      }
    }
    for (const Server& server : servers) {
      state.counters[server.name + "rooms_kept_up"] = server.kept;
      Report(state, server.name + "at_limit_", server.last, server.work);
    }
    Report(state, "relay_at_plain_limit_", relayAtPlainLimit, relayWorkAtPlainLimit);
  }
}
BENCHMARK(RoomsKeptUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
