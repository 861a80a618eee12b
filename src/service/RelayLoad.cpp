/*
 * Measures how a relay copes with many rooms of players that send states at a steady rate.
 * RunRelayLoad deals whole rooms out to shards and runs PlayShard on one thread for each. The
 * threads first bring their players into the rooms and report ready; RunRelayLoad then publishes
 * one start time, from which each thread works out the same settle, measure and drain phases.
 * While they run, the threads talk to it only through the atomics of Schedule and `Shard::ready`;
 * the other results are read after the join and merged into the report.
 */
#include "service/RelayLoad.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "service/EnetClientTransport.h"
#include "service/LoadPlayer.h"

namespace service {

namespace {

// The rooms one client thread plays, and what it measured.
struct Shard {
  // A deque, because adding at its end leaves the transports already handed to players by
  // reference where they are; a vector would move them as it grows.
  std::deque<EnetClientTransport> transports;
  std::vector<LoadPlayer> players;
  std::unique_ptr<LatencyHistogram> latencies = std::make_unique<LatencyHistogram>();
  std::atomic<bool> ready{false};
  std::string failure;
  uint64_t bytesAtStart = 0, datagramsAtStart = 0, bytesAtEnd = 0, datagramsAtEnd = 0;

  uint64_t Bytes() const {
    uint64_t total = 0;
    for (const EnetClientTransport& t : transports) total += t.ReceivedBytes();
    return total;
  }
  uint64_t Datagrams() const {
    uint64_t total = 0;
    for (const EnetClientTransport& t : transports) total += t.ReceivedDatagrams();
    return total;
  }
};

// Shared by the threads: the window, once every player is ready (0 until then), and a stop.
struct Schedule {
  std::atomic<uint64_t> startNs{0};
  std::atomic<bool> abort{false};
};

void PlayShard(Shard& shard, const RelayLoadSettings& settings, Schedule& schedule) {
  LoadPlayer::Window none;
  for (EnetClientTransport& transport : shard.transports) transport.Connect();
  // Into the rooms.
  while (!schedule.abort && schedule.startNs == 0) {
    bool ready = true;
    for (LoadPlayer& player : shard.players) {
      player.Poll(0, none, *shard.latencies);
      player.Advance();
      if (player.Failed() && shard.failure.empty()) shard.failure = player.Failure();
      ready = ready && player.Ready();
    }
    // Rewritten on each sweep, so it can turn false again; the start needs all shards ready at one
    // look.
    shard.ready = ready;
    if (!ready || !shard.failure.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (schedule.abort) return;
  // The players send at even offsets within the period, from the start on, the players of one room spread
  // over the whole period as a game's players are, not one room's burst after another's.
  const uint64_t start = schedule.startNs;
  const auto period = static_cast<uint64_t>(1e9 / settings.rate);
  const LoadPlayer::Window window{
      .measuredFrom = start + static_cast<uint64_t>(settings.settle * 1e9),
      .measuredUntil = start + static_cast<uint64_t>((settings.settle + settings.seconds) * 1e9)};
  // Sending stops at `measuredUntil`, but polling goes on through the drain so that states still
  // on their way can arrive.
  const uint64_t end = window.measuredUntil + static_cast<uint64_t>(settings.drain * 1e9);
  std::vector<uint64_t> nextSend;
  const size_t count = shard.players.size();
  const size_t roomSize = static_cast<size_t>(settings.players);
  const size_t rooms = count / roomSize;
  for (size_t i = 0; i < count; ++i) {
    // Players lie room by room, so `i / roomSize` is the room and `i % roomSize` the place in it.
    // With 2 rooms of 4, room 0 gets slots 0, 2, 4, 6 and room 1 gets 1, 3, 5, 7; at a 50 ms
    // period the slots are 6.25 ms apart.
    const size_t slot = (i % roomSize) * rooms + i / roomSize;
    nextSend.push_back(start + period * slot / count);
  }
  bool started = false, ended = false;
  for (uint64_t now = LoadPlayer::SteadyNs(); now < end; now = LoadPlayer::SteadyNs()) {
    // The receive totals also cover the time before the window, so they are noted at both its
    // edges and subtracted later; each is taken by the first sweep past its edge.
    if (!started && now >= window.measuredFrom) {
      started = true;
      shard.bytesAtStart = shard.Bytes();
      shard.datagramsAtStart = shard.Datagrams();
    }
    if (!ended && now >= window.measuredUntil) {
      ended = true;
      shard.bytesAtEnd = shard.Bytes();
      shard.datagramsAtEnd = shard.Datagrams();
    }
    size_t events = 0;
    for (size_t i = 0; i < shard.players.size(); ++i) {
      events += shard.players[i].Poll(0, window, *shard.latencies);
      if (now < window.measuredUntil && now >= nextSend[i]) {
        shard.players[i].SendState(window);
        // A send that comes late is not made up for, as in a game's late frame.
        while (nextSend[i] <= now) nextSend[i] += period;
      }
    }
    // A sweep that found nothing pauses a tenth of a millisecond rather than spin: the players' cores
    // are shared with the server's kernel work and with whatever else the machine runs.
    if (events == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  // With no drain, or a sweep that lasts past `end`, the loop can finish before the closing totals
  // are noted; left at 0 they would make the unsigned differences in RunRelayLoad wrap around.
  if (!ended) {
    shard.bytesAtEnd = shard.Bytes();
    shard.datagramsAtEnd = shard.Datagrams();
  }
}

// The cores this process may run on.
int UsableCores() {
  cpu_set_t cores;
  // Counts the cores in the affinity mask, which can be fewer than the machine has. The fallback
  // may return 0 when the number is unknown, which ThreadCount raises to 1.
  if (sched_getaffinity(0, sizeof cores, &cores) != 0)
    return static_cast<int>(std::thread::hardware_concurrency());
  return CPU_COUNT(&cores);
}

int ThreadCount(const RelayLoadSettings& settings) {
  int threads = settings.threads;
  // One core is left free. Rooms are not split between threads, so threads beyond the number of
  // rooms would have nothing to play: 8 cores and 3 rooms give 7, clamped to 3. The clamp needs at
  // least one room, which RunRelayLoad checks first.
  if (threads <= 0) threads = std::max(1, UsableCores() - 1);
  return std::clamp(threads, 1, settings.rooms);
}

}  // namespace

double RelayLoadReport::LossFraction() const {
  return expected ? 1 - static_cast<double>(delivered) / static_cast<double>(expected) : 0;
}

double RelayLoadReport::IpBytesPerDelivered() const {
  if (delivered == 0) return 0;
  // The headers count once per datagram, so packing more states into each lowers the figure.
  return (static_cast<double>(bytesReceived) + IP_UDP_HEADER_BYTES * static_cast<double>(datagramsReceived)) /
         static_cast<double>(delivered);
}

double RelayLoadReport::StatesPerDatagram() const {
  return datagramsReceived ? static_cast<double>(delivered) / static_cast<double>(datagramsReceived) : 0;
}

std::string RelayLoadReport::Json(const RelayLoadSettings& s) const {
  char line[1024];
  std::snprintf(line, sizeof line,
                "{\"ok\":%s,\"rooms\":%d,\"players\":%d,\"stateBytes\":%zu,\"rate\":%g,\"seconds\":%g,"
                "\"raw\":%s,\"sent\":%llu,\"expected\":%llu,\"delivered\":%llu,\"deliveredPerSecond\":%.0f,"
                "\"loss\":%.5f,\"latencyMs\":{\"p50\":%.2f,\"p90\":%.2f,\"p99\":%.2f,\"max\":%.2f},"
                "\"ipBytesPerDelivered\":%.2f,\"statesPerDatagram\":%.2f,\"keptUp\":%s",
                ok ? "true" : "false", s.rooms, s.players, s.stateBytes, s.rate, seconds,
                s.raw ? "true" : "false", static_cast<unsigned long long>(sent),
                static_cast<unsigned long long>(expected), static_cast<unsigned long long>(delivered),
                DeliveredPerSecond(), LossFraction(), p50Ms, p90Ms, p99Ms, maxMs, IpBytesPerDelivered(),
                StatesPerDatagram(), KeptUp() ? "true" : "false");
  std::string json = line;
  if (!error.empty()) {
    json += ",\"error\":\"";
    // Quotes and backslashes become apostrophes, as either could end or alter the JSON string.
    for (char c : error) json += (c == '"' || c == '\\') ? '\'' : c;
    json += "\"";
  }
  return json + "}";
}

RelayLoadReport RunRelayLoad(const RelayLoadSettings& settings) {
  RelayLoadReport report;
  if (settings.stateBytes < LoadPlayer::STATE_HEADER || settings.players < 2 || settings.rooms < 1 ||
      settings.rate <= 0 || settings.seconds <= 0) {
    report.error = "a load needs rooms, at least two players each, a state of at least " +
                   std::to_string(LoadPlayer::STATE_HEADER) + " bytes, a rate and a duration";
    return report;
  }
  const int threadCount = ThreadCount(settings);
  std::vector<std::unique_ptr<Shard>> shards;
  // Held by pointer because the atomic in Shard makes it impossible to move, and the threads work
  // on references to it.
  for (int t = 0; t < threadCount; ++t) shards.push_back(std::make_unique<Shard>());
  for (int room = 0; room < settings.rooms; ++room) {
    // Rooms go round the shards in turn: 5 rooms on 2 threads gives 0, 2, 4 and 1, 3.
    Shard& shard = *shards[static_cast<size_t>(room % threadCount)];
    for (int p = 0; p < settings.players; ++p) {
      shard.transports.emplace_back(EnetClientSettings{.host = settings.host, .port = settings.port});
      shard.players.emplace_back(shard.transports.back(), LoadPlayer::Setup{.room = room,
                                                                            .creator = p == 0,
                                                                            .roomSize = settings.players,
                                                                            .stateBytes = settings.stateBytes,
                                                                            .raw = settings.raw});
    }
  }

  Schedule schedule;
  std::vector<std::thread> threads;
  // std::thread copies its arguments, so the references are wrapped; the objects outlive the
  // threads, which are joined below.
  for (auto& shard : shards)
    threads.emplace_back(PlayShard, std::ref(*shard), std::cref(settings), std::ref(schedule));
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(settings.setupTimeout);
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool allReady = std::all_of(shards.begin(), shards.end(),
                                      [](const std::unique_ptr<Shard>& s) { return s->ready.load(); });
    if (allReady) {
      schedule.startNs = LoadPlayer::SteadyNs();
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      schedule.abort = true;
      break;
    }
  }
  for (std::thread& thread : threads) thread.join();

  LatencyHistogram latencies;
  for (const auto& shard : shards) {
    if (!shard->failure.empty() && report.error.empty()) report.error = shard->failure;
    latencies.Merge(*shard->latencies);
    for (const LoadPlayer& player : shard->players) report.sent += player.Sent();
    report.bytesReceived += shard->bytesAtEnd - shard->bytesAtStart;
    report.datagramsReceived += shard->datagramsAtEnd - shard->datagramsAtStart;
  }
  if (schedule.abort) {
    if (report.error.empty()) report.error = "the players did not all get into their rooms in time";
    return report;
  }
  report.ok = true;
  report.seconds = settings.seconds;
  // The same sums as for the window in PlayShard; the two have to stay in step.
  report.measuredFromNs = schedule.startNs + static_cast<uint64_t>(settings.settle * 1e9);
  report.measuredUntilNs =
      schedule.startNs + static_cast<uint64_t>((settings.settle + settings.seconds) * 1e9);
  // Each state should reach the other players of its room: 1000 sent in rooms of 4 means 3000
  // expected.
  report.expected = report.sent * static_cast<uint64_t>(settings.players - 1);
  report.delivered = latencies.Count();
  report.p50Ms = latencies.PercentileMs(0.5);
  report.p90Ms = latencies.PercentileMs(0.9);
  report.p99Ms = latencies.PercentileMs(0.99);
  report.maxMs = latencies.MaxMs();
  return report;
}

}  // namespace service
