/*
 * Plays one client of a load through a small state machine. Advance sends the request of the
 * current stage and moves to a waiting stage; Poll reads the answers, which move it on, so the two
 * must be called in turn until Ready. After that SendState stamps each state with its send time,
 * and Poll measures the states that come back from other players. In raw mode the stages are
 * skipped and states travel without frames or messages.
 */
#include "service/LoadPlayer.h"

#include <chrono>
#include <cstring>
#include <variant>

#include "service/Framing.h"

namespace service {

uint64_t LoadPlayer::SteadyNs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// With a room of 16, 15 Spawned messages must have arrived. Raw mode has no room to wait for, so
// the connection is enough.
bool LoadPlayer::Ready() const {
  if (setup_.raw) return connected_;
  return stage_ == Stage::Spawned && othersSpawned_ == setup_.roomSize - 1;
}

int32_t LoadPlayer::View() const {
  return actor_ * VIEW_ID_BLOCK + 1;
}

// Does nothing while an answer is awaited (Welcoming, Joining), so calling it repeatedly does not
// repeat a request.
void LoadPlayer::Advance() {
  if (setup_.raw || !connected_ || Failed()) return;
  if (stage_ == Stage::Connecting) {
    Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Load"});
    stage_ = Stage::Welcoming;
  } else if (stage_ == Stage::Welcomed) {
    const std::string name = "Load" + std::to_string(setup_.room);
    if (setup_.creator) {
      Send(CreateRoom{
          .name = name, .maxPlayers = static_cast<uint8_t>(setup_.roomSize), .visible = true, .open = true});
    } else {
      Send(JoinRoom{.name = name});
    }
    stage_ = Stage::Joining;
  } else if (stage_ == Stage::Joined) {
    Send(Spawn{.viewId = View(), .templateName = "Player"});
    stage_ = Stage::Spawned;
  }
}

void LoadPlayer::SendState(const Window& window) {
  // Must hold at least STATE_HEADER bytes, as the two copies below fill the first ten: two for the
  // room and eight for the time.
  Bytes state(setup_.stateBytes, 0);
  const auto room = static_cast<uint16_t>(setup_.room);
  const uint64_t now = SteadyNs();
  std::memcpy(state.data(), &room, 2);
  std::memcpy(state.data() + 2, &now, 8);
  if (setup_.raw) {
    transport_.Send(Channel::Unreliable, state);
  } else {
    Send(Stream{.viewId = View(), .sequence = ++sequence_, .data = std::move(state)});
  }
  if (now >= window.measuredFrom && now < window.measuredUntil) ++sent_;
}

size_t LoadPlayer::Poll(double now, const Window& window, LatencyHistogram& latencies) {
  const std::vector<TransportEvent> events = transport_.Poll(now);
  for (const TransportEvent& event : events) {
    if (event.type == TransportEventType::Connected) connected_ = true;
    // The first failure is kept: a refusal is not overwritten by the disconnect that may follow
    // it.
    if (event.type == TransportEventType::Disconnected && failure_.empty()) failure_ = event.reason;
    if (event.type != TransportEventType::Received) continue;
    if (setup_.raw) {
      Measure(event.bytes, window, latencies);
      continue;
    }
    for (std::span<const uint8_t> frame : SplitFrames(event.bytes).messages) Read(frame, window, latencies);
  }
  return events.size();
}

void LoadPlayer::Send(const Message& message) {
  std::vector<uint8_t> datagram;
  AppendFrame(datagram, Encode(message));
  transport_.Send(ChannelOf(KindOf(message)), datagram);
}

void LoadPlayer::Read(std::span<const uint8_t> frame, const Window& window, LatencyHistogram& latencies) {
  std::string error;
  std::optional<Message> message = Decode(frame, Direction::ToClient, error);
  if (!message) return;
  if (const StreamBatch* batch = std::get_if<StreamBatch>(&*message)) {
    for (const StreamState& state : batch->states) Measure(state.data, window, latencies);
  } else if (std::holds_alternative<Welcome>(*message)) {
    stage_ = Stage::Welcomed;
  } else if (const Joined* joined = std::get_if<Joined>(&*message)) {
    actor_ = joined->actor;
    stage_ = Stage::Joined;
  } else if (const Refused* refused = std::get_if<Refused>(&*message)) {
    // A join that came before the room's creator made it goes again; anything else ends the load.
    if (refused->request == MessageKind::JoinRoom && refused->code == RefusalCode::RoomNotFound) {
      // Back to Welcomed, so the next Advance sends the join again.
      stage_ = Stage::Welcomed;
    } else {
      failure_ = "refused: " + refused->reason;
    }
  } else if (std::holds_alternative<Spawned>(*message)) {
    ++othersSpawned_;
  }
}

void LoadPlayer::Measure(std::span<const uint8_t> state, const Window& window,
                         LatencyHistogram& latencies) const {
  // A state of another size is not one of this load's, and may be too short to hold a time.
  if (state.size() != setup_.stateBytes) return;
  uint64_t sent = 0;
  std::memcpy(&sent, state.data() + 2, 8);
  // The window is applied to the send time, not the arrival, so a state sent inside it counts
  // however late it comes, matching what SendState counted.
  if (sent >= window.measuredFrom && sent < window.measuredUntil) latencies.Add((SteadyNs() - sent) / 1000);
}

}  // namespace service
