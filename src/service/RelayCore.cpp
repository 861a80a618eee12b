/*
 * Keeps sessions, rooms and the lobby in step with what peers send, and queues the answers in
 * `out_`. A datagram passes from OnReceive to HandleFrame, which checks rate, size, encoding and
 * the Connect handshake before a Handle overload acts on the session, its room or the lobby.
 * Sessions end in Forget, whether the peer left or was put out, so a `Session&` must not be used
 * after a call that may reach it. Replies and timeouts use `now_`, which OnConnect, OnReceive and
 * Tick set first.
 */
#include "service/RelayCore.h"

#include <algorithm>
#include <utility>

#include "service/Framing.h"

namespace service {

// Cuts a reason to what Refused and Dropped carry, at a character boundary.
static std::string Clip(std::string reason) {
  if (reason.size() <= MAX_REASON_LENGTH) return reason;
  // `reason[end]` is the first byte to go. If it continues a UTF-8 character, the cut moves back
  // to that character's first byte, so a three-byte character starting at MAX_REASON_LENGTH - 1 is
  // dropped whole.
  size_t end = MAX_REASON_LENGTH;
  while (end > 0 && (static_cast<uint8_t>(reason[end]) & 0xC0) == 0x80) --end;
  reason.resize(end);
  return reason;
}

// The later members read `settings_`, as the parameter has been moved from; this relies on
// `settings_` being declared first. Until SetBusy is called, the whole delay applies.
RelayCore::RelayCore(RelaySettings settings)
    : settings_(std::move(settings)), flushDelay_(settings_.flushDelay), out_(settings_.datagramBudget) {}

// Busy shares below which messages leave at once, and from which they wait the whole delay.
static constexpr double IDLE_SHARE = 0.75;
static constexpr double BUSY_SHARE = 0.95;

void RelayCore::SetBusy(double busyShare) {
  // A share of 0.85 gives (0.85 - 0.75) / 0.20 = 0.5, half the configured delay; the clamp keeps
  // shares outside the two bounds at none or all of it.
  const double scale = std::clamp((busyShare - IDLE_SHARE) / (BUSY_SHARE - IDLE_SHARE), 0.0, 1.0);
  flushDelay_ = settings_.flushDelay * scale;
}

void RelayCore::OnConnect(PeerId peer, double now) {
  now_ = now;
  if (sessions_.contains(peer)) return;
  if (sessions_.size() >= settings_.maxPeers) {
    // Sent directly rather than through Drop, which needs a session this peer never gets.
    // Disconnect still queues the peer, as Forget does nothing for an unknown one.
    out_.Send(peer,
              Dropped{.code = RefusalCode::RelayFull,
                      .disconnecting = true,
                      .reason = "the relay is full (" + std::to_string(settings_.maxPeers) + " peers)"});
    Disconnect(peer);
    return;
  }
  sessions_.emplace(peer, Session{.peer = peer, .since = now, .windowStart = now});
}

void RelayCore::OnReceive(PeerId peer, std::span<const uint8_t> datagram, double now) {
  now_ = now;
  ++stats_.datagramsIn;
  stats_.bytesIn += datagram.size();
  if (!sessions_.contains(peer)) return;
  // A frame may drop its sender: the session is looked up again for each.
  const std::string error = ForEachFrame(datagram, [&](std::span<const uint8_t> frame) {
    auto it = sessions_.find(peer);
    if (it == sessions_.end()) return false;
    HandleFrame(it->second, frame);
    return true;
  });
  auto it = sessions_.find(peer);
  if (!error.empty() && it != sessions_.end()) CountMalformed(it->second, RefusalCode::Malformed, error);
}

void RelayCore::OnOversized(PeerId peer, size_t bytes) {
  auto it = sessions_.find(peer);
  if (it == sessions_.end()) return;
  ++stats_.malformed;
  Drop(it->second, RefusalCode::MessageTooLarge,
       "message of " + std::to_string(bytes) + " bytes exceeds " + std::to_string(MAX_MESSAGE_SIZE));
}

void RelayCore::OnDisconnect(PeerId peer) {
  Forget(peer);
  out_.Discard(peer);
}

void RelayCore::Tick(double now) {
  now_ = now;
  lobby_.Flush(rooms_, out_);
  // Silent new peers are looked for ten times a second, not at every pass over the traffic.
  if (now < nextSilenceCheck_) return;
  nextSilenceCheck_ = now + SILENCE_CHECK_INTERVAL;
  // Collected first because Drop erases from `sessions_`, which would invalidate the iterator of
  // the loop over it.
  std::vector<PeerId> silent;
  for (const auto& [peer, session] : sessions_) {
    if (!session.connected && now - session.since > settings_.helloTimeout) silent.push_back(peer);
  }
  for (PeerId peer : silent) {
    Drop(sessions_.at(peer), RefusalCode::Timeout,
         "no Connect within " + std::to_string(static_cast<int>(settings_.helloTimeout)) + " s");
  }
}

std::vector<PeerId> RelayCore::TakeDisconnects() {
  // TakeOutgoing reads this list to release the last datagrams of these peers, so it has to be
  // called before the list is emptied here.
  return std::exchange(disconnects_, {});
}

RelayStats RelayCore::Stats() const {
  RelayStats stats = stats_;
  stats.peers = sessions_.size();
  stats.rooms = rooms_.size();
  stats.messagesOut = out_.MessagesOut();
  stats.bytesOut = out_.BytesOut();
  stats.datagramsOut = out_.DatagramsOut();
  return stats;
}

void RelayCore::HandleFrame(Session& session, std::span<const uint8_t> frame) {
  ++stats_.messagesIn;
  // The window is fixed, not sliding: one opened at 10.0 counts a frame at 10.4, and a frame at
  // 11.2 opens the next at 11.2.
  if (now_ - session.windowStart >= 1.0) {
    session.windowStart = now_;
    session.windowCount = 0;
  }
  // Counted before any decoding, so malformed and refused frames use up the allowance too. With a
  // limit of 100, the 101st frame in a window drops the peer.
  if (++session.windowCount > settings_.maxMessagesPerSecond) {
    Drop(session, RefusalCode::RateLimited,
         "more than " + std::to_string(settings_.maxMessagesPerSecond) + " messages in one second");
    return;
  }
  if (frame.size() > MAX_MESSAGE_SIZE) {
    CountMalformed(
        session, RefusalCode::MessageTooLarge,
        "message of " + std::to_string(frame.size()) + " bytes exceeds " + std::to_string(MAX_MESSAGE_SIZE));
    return;
  }
  std::string error;
  // States, most of what comes, are read into storage kept for them.
  if (session.connected && !frame.empty() && frame[0] == static_cast<uint8_t>(MessageKind::Stream)) {
    // A well-formed Stream sent before Connect does not come here but passes through Decode below,
    // to be refused with NotConnected.
    if (!DecodeStream(frame, stream_, error)) {
      CountMalformed(session, RefusalCode::Malformed, error);
      return;
    }
    Handle(session, stream_);
    return;
  }
  std::optional<Message> message = Decode(frame, Direction::ToRelay, error);
  if (!message) {
    CountMalformed(session, RefusalCode::Malformed, error);
    return;
  }
  MessageKind kind = KindOf(*message);
  if (!session.connected && kind != MessageKind::Connect) {
    Refuse(session, kind, 0, {RefusalCode::NotConnected, "send Connect first"});
    return;
  }
  std::visit(
      [&](const auto& m) {
        // Message can also hold kinds the relay sends, which have no Handle overload; `if
        // constexpr` keeps those calls from being compiled. A new kind towards the relay without
        // an overload fails to build.
        if constexpr (std::decay_t<decltype(m)>::DIRECTION == Direction::ToRelay) Handle(session, m);
      },
      *message);
}

void RelayCore::CountMalformed(Session& session, RefusalCode code, const std::string& reason) {
  ++stats_.malformed;
  // The count lasts for the whole session. With a limit of 3, two errors are answered by a Dropped
  // that leaves the connection up, and the third ends the session, leaving `session` dangling for
  // the caller.
  if (++session.malformed >= settings_.maxMalformed) {
    Drop(session, code, reason + "; too many malformed messages");
    return;
  }
  out_.Send(session.peer, Dropped{.code = code, .disconnecting = false, .reason = Clip(reason)});
}

void RelayCore::Refuse(Session& session, MessageKind request, int32_t subject, Refusal refusal) {
  ++stats_.refused;
  out_.Send(session.peer, Refused{.request = request,
                                  .code = refusal.code,
                                  .subject = subject,
                                  .reason = Clip(std::move(refusal.reason))});
}

void RelayCore::Drop(Session& session, RefusalCode code, const std::string& reason) {
  // Queued first, while the session still exists: Disconnect erases it, so `session` is dangling
  // once this returns.
  out_.Send(session.peer, Dropped{.code = code, .disconnecting = true, .reason = Clip(reason)});
  Disconnect(session.peer);
}

void RelayCore::Disconnect(PeerId peer) {
  Forget(peer);
  disconnects_.push_back(peer);
  ++stats_.disconnected;
}

void RelayCore::Forget(PeerId peer) {
  auto it = sessions_.find(peer);
  if (it == sessions_.end()) return;
  // The room is left before the session is erased, so each actor in a room has a session, as Kick
  // needs. A second call for the same peer finds nothing and returns early.
  if (it->second.room) ExitRoom(it->second, false, false);
  lobby_.Exit(peer);
  sessions_.erase(it);
}

void RelayCore::EnterRoom(Session& session, Room& room) {
  // Lobby and room exclude each other: entering a room leaves the lobby, and JoinLobby is refused
  // inside a room. Callers have checked that the session is in no room.
  lobby_.Exit(session.peer);
  session.room = &room;
  session.actor = room.Enter(session.peer, session.nickname);
  lobby_.MarkChanged(room.Name());
}

void RelayCore::ExitRoom(Session& session, bool kicked, bool tellLeaver) {
  // The session must be in a room. Its room and actor are cleared as they are read, so it no
  // longer points to the room when the erase below destroys it.
  Room* room = std::exchange(session.room, nullptr);
  room->Exit(std::exchange(session.actor, 0), kicked, tellLeaver);
  std::string name = room->Name();
  lobby_.MarkChanged(name);
  if (room->Empty()) rooms_.erase(name);
}

bool RelayCore::InRoom(Session& session, MessageKind request) {
  if (session.room) return true;
  Refuse(session, request, 0, {RefusalCode::NotInRoom, "not in a room"});
  return false;
}

void RelayCore::Handle(Session& s, const Connect& m) {
  if (s.connected) {
    Refuse(s, MessageKind::Connect, 0, {RefusalCode::AlreadyConnected, "already connected"});
    return;
  }
  if (m.protocolVersion < MIN_PROTOCOL_VERSION || m.protocolVersion > PROTOCOL_VERSION) {
    // Refuse with Disconnect stands in for Drop here, so that the client gets a Refused naming
    // Connect. Both ends of the version range are accepted.
    Refuse(s, MessageKind::Connect, 0,
           {RefusalCode::ProtocolUnsupported,
            "protocol version " + std::to_string(m.protocolVersion) + " is not supported (" +
                std::to_string(MIN_PROTOCOL_VERSION) + " to " + std::to_string(PROTOCOL_VERSION) + ")"});
    Disconnect(s.peer);
    return;
  }
  if (m.appVersion != settings_.appVersion) {
    Refuse(s, MessageKind::Connect, 0,
           {RefusalCode::VersionMismatch, "application version " + Quoted(m.appVersion) +
                                              " does not match the relay's " + Quoted(settings_.appVersion)});
    Disconnect(s.peer);
    return;
  }
  s.connected = true;
  s.nickname = m.nickname;
  out_.Send(s.peer, Welcome{.protocolVersion = PROTOCOL_VERSION, .relayTime = now_});
}

void RelayCore::Handle(Session& s, const Ping& m) {
  out_.Send(s.peer, Pong{.clientTime = m.clientTime, .relayTime = now_});
}

void RelayCore::Handle(Session& s, const JoinLobby&) {
  if (s.room) {
    Refuse(s, MessageKind::JoinLobby, 0,
           {RefusalCode::AlreadyInRoom, "leave the room before entering the lobby"});
    return;
  }
  lobby_.Enter(s.peer, rooms_, out_);
}

void RelayCore::Handle(Session& s, const CreateRoom& m) {
  if (s.room) {
    Refuse(s, MessageKind::CreateRoom, 0,
           {RefusalCode::AlreadyInRoom, "already in room " + Quoted(s.room->Name())});
    return;
  }
  Create(s, MessageKind::CreateRoom, m);
}

void RelayCore::Create(Session& s, MessageKind request, const CreateRoom& m) {
  Outcome refusal = Room::CheckCreate(m);
  if (!refusal && rooms_.contains(m.name)) {
    refusal = Refusal{RefusalCode::RoomExists, "a room named " + Quoted(m.name) + " exists"};
  } else if (!refusal && rooms_.size() >= settings_.maxRooms) {
    refusal = Refusal{RefusalCode::RoomLimit,
                      "the relay holds at most " + std::to_string(settings_.maxRooms) + " rooms"};
  }
  if (refusal) {
    Refuse(s, request, 0, std::move(*refusal));
    return;
  }
  auto room = std::make_unique<Room>(m, nextRoomSerial_++, out_, settings_, stats_);
  // Taken before the move, which leaves `room` null; the Room itself stays where it is on the
  // heap.
  Room& created = *room;
  rooms_.emplace(m.name, std::move(room));
  EnterRoom(s, created);
}

void RelayCore::Handle(Session& s, const JoinRoom& m) {
  if (s.room) {
    Refuse(s, MessageKind::JoinRoom, 0,
           {RefusalCode::AlreadyInRoom, "already in room " + Quoted(s.room->Name())});
    return;
  }
  auto it = rooms_.find(m.name);
  if (it == rooms_.end()) {
    Refuse(s, MessageKind::JoinRoom, 0, {RefusalCode::RoomNotFound, "no room named " + Quoted(m.name)});
    return;
  }
  if (Outcome refusal = it->second->CheckJoin(m.password)) {
    Refuse(s, MessageKind::JoinRoom, 0, std::move(*refusal));
    return;
  }
  EnterRoom(s, *it->second);
}

void RelayCore::Handle(Session& s, const JoinRandomRoom& m) {
  if (s.room) {
    Refuse(s, MessageKind::JoinRandomRoom, 0,
           {RefusalCode::AlreadyInRoom, "already in room " + Quoted(s.room->Name())});
    return;
  }
  if (Room* oldest = OldestMatching(m.expected, m.maxPlayers)) {
    EnterRoom(s, *oldest);
    return;
  }
  Refuse(s, MessageKind::JoinRandomRoom, 0, {RefusalCode::NoMatchingRoom, "no open room matches"});
}

void RelayCore::Handle(Session& s, const JoinOrCreateRoom& m) {
  if (s.room) {
    Refuse(s, MessageKind::JoinOrCreateRoom, 0,
           {RefusalCode::AlreadyInRoom, "already in room " + Quoted(s.room->Name())});
    return;
  }
  // The wishes are tried before the name, which matters only when a room is created. If nothing
  // matches and the name is taken, Create refuses the request.
  if (Room* oldest = OldestMatching(m.expected, m.maxPlayers)) {
    EnterRoom(s, *oldest);
    return;
  }
  Create(s, MessageKind::JoinOrCreateRoom,
         CreateRoom{.name = m.name,
                    .maxPlayers = m.maxPlayers,
                    .visible = m.visible,
                    .open = m.open,
                    .properties = m.properties,
                    .lobbyKeys = m.lobbyKeys});
}

Room* RelayCore::OldestMatching(const PropertyTable& expected, uint8_t maxPlayers) const {
  Room* oldest = nullptr;
  for (const auto& [name, room] : rooms_) {
    // Serials grow with each creation, so the lowest is the oldest, whatever order the map yields.
    if (room->MatchesRandom(expected, maxPlayers) && (!oldest || room->Serial() < oldest->Serial())) {
      oldest = room.get();
    }
  }
  return oldest;
}

void RelayCore::Handle(Session& s, const LeaveRoom&) {
  if (InRoom(s, MessageKind::LeaveRoom)) ExitRoom(s, false, true);
}

void RelayCore::Handle(Session& s, const SetRoomProperties& m) {
  if (!InRoom(s, MessageKind::SetRoomProperties)) return;
  if (Outcome refusal = s.room->OnSetProperties(s.actor, m.properties)) {
    Refuse(s, MessageKind::SetRoomProperties, 0, std::move(*refusal));
    return;
  }
  lobby_.MarkChanged(s.room->Name());
}

void RelayCore::Handle(Session& s, const SetNickname& m) {
  // Kept on the session even outside a room, because EnterRoom passes it to the next room.
  s.nickname = m.nickname;
  if (s.room) s.room->OnSetNickname(s.actor, m.nickname);
}

void RelayCore::Handle(Session& s, const Kick& m) {
  if (!InRoom(s, MessageKind::Kick)) return;
  if (s.actor != s.room->Master()) {
    Refuse(s, MessageKind::Kick, m.actor, {RefusalCode::NotMaster, "only the master client may kick"});
    return;
  }
  if (!s.room->Has(m.actor)) {
    Refuse(s, MessageKind::Kick, m.actor,
           {RefusalCode::UnknownPlayer, "no actor " + std::to_string(m.actor) + " in this room"});
    return;
  }
  // The kicked peer keeps its session and connection; only its place in the room is lost.
  ExitRoom(sessions_.at(s.room->PeerOf(m.actor)), true, true);
}

void RelayCore::Handle(Session& s, const Spawn& m) {
  if (!InRoom(s, MessageKind::Spawn)) return;
  // The actor comes from the session, not from the message, so a peer acts only as itself. The
  // view id goes back as the subject, which lets the client match the refusal to its request.
  if (Outcome refusal = s.room->OnSpawn(s.actor, m))
    Refuse(s, MessageKind::Spawn, m.viewId, std::move(*refusal));
}

void RelayCore::Handle(Session& s, const Destroy& m) {
  if (!InRoom(s, MessageKind::Destroy)) return;
  if (Outcome refusal = s.room->OnDestroy(s.actor, m))
    Refuse(s, MessageKind::Destroy, m.viewId, std::move(*refusal));
}

void RelayCore::Handle(Session& s, const RequestOwnership& m) {
  if (!InRoom(s, MessageKind::RequestOwnership)) return;
  if (Outcome refusal = s.room->OnRequestOwnership(s.actor, m)) {
    Refuse(s, MessageKind::RequestOwnership, m.viewId, std::move(*refusal));
  }
}

void RelayCore::Handle(Session& s, const Call& m) {
  if (!InRoom(s, MessageKind::Call)) return;
  if (Outcome refusal = s.room->OnCall(s.actor, m))
    Refuse(s, MessageKind::Call, m.viewId, std::move(*refusal));
}

void RelayCore::Handle(Session& s, const Stream& m) {
  if (!InRoom(s, MessageKind::Stream)) return;
  // `m` may be `stream_`, which the next Stream overwrites, so nothing may keep a reference to it
  // past this call.
  if (Outcome refusal = s.room->OnStream(s.actor, m))
    Refuse(s, MessageKind::Stream, m.viewId, std::move(*refusal));
}

}  // namespace service
