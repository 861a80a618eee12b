/*
 * Runs one client's connection to the relay, from connecting through lobby and room to the end,
 * and raises the game's events for what the relay reports. Network polls the transport, decodes
 * datagrams into one inbound queue and handles that queue in order; each handler updates the state
 * first and raises its event last. Outgoing messages are encoded by Send into a queue per channel
 * and leave only in Flush. Requests return whether they were queued, and their outcome arrives
 * later as a message. Networked objects are left to objects_, which must be told when a room is
 * entered, changes master or ends.
 */
#include "service/client/NetworkClient.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "service/Framing.h"
#include "service/Refusal.h"
#include "service/client/NetViewComponent.h"

namespace service {

namespace {

// What a room sends; it counts only while this client is in the room.
bool IsRoomMessage(MessageKind kind) {
  switch (kind) {
    case MessageKind::Left:
    case MessageKind::PlayerJoined:
    case MessageKind::PlayerLeft:
    case MessageKind::MasterChanged:
    case MessageKind::NicknameChanged:
    case MessageKind::PropertiesChanged:
    case MessageKind::Spawned:
    case MessageKind::Destroyed:
    case MessageKind::OwnerChanged:
    case MessageKind::Called:
    case MessageKind::StreamBatch:
      return true;
    default:
      return false;
  }
}

// Round trips measured quickly, one after the other, before the clock settles to PING_INTERVAL.
constexpr size_t QUICK_PINGS = 4;

// The whole text must be a number: "20" is accepted, "20/s" is not, because parsing stops before
// the end. An empty setting takes the default without a warning.
double ReadSendRate(engine::World& world) {
  const std::string text = world.Setting("net.sendRate");
  if (text.empty()) return NetworkClient::DEFAULT_SEND_RATE;
  double rate = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
  // Zero must be refused because AfterLateUpdate divides by the rate. Writing the range as a
  // negated test also refuses NaN, which fails both comparisons.
  if (error != std::errc() || end != text.data() + text.size() || !(rate > 0 && rate <= 1000)) {
    world.logger().Write(engine::LogLevel::Warning,
                         "setting net.sendRate " + Quoted(text) +
                             " is not a rate from 0 to 1000 per second; using " +
                             std::to_string(static_cast<int>(NetworkClient::DEFAULT_SEND_RATE)));
    return NetworkClient::DEFAULT_SEND_RATE;
  }
  return rate;
}

}  // namespace

const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected:
      return "disconnected";
    case ClientState::Connecting:
      return "connecting";
    case ClientState::ConnectedToMaster:
      return "connected to master";
    case ClientState::InLobby:
      return "in lobby";
    case ClientState::InRoom:
      return "in room";
    case ClientState::Disconnecting:
      return "disconnecting";
  }
  return "unknown";
}

// Registers the "NetView" component and its fields, so the world's ComponentRegistry has to be
// there before the client is built.
NetworkClient::NetworkClient(engine::World& world)
    : world_(world), sendRate_(ReadSendRate(world)), objects_(*this, world) {
  auto& registry = world.Get<engine::ComponentRegistry>();
  registry.RegisterEnum<OwnershipMode>("OwnershipMode", {{"Fixed", OwnershipMode::Fixed},
                                                         {"Takeover", OwnershipMode::Takeover},
                                                         {"Boarding", OwnershipMode::Boarding}});
  registry.Register<NetViewComponent>("NetView")
      .Field("viewId", &NetViewComponent::viewId)
      .Field("ownership", &NetViewComponent::ownership);
}

// Closes the transport directly, without flushing the queues or raising an event. A transport
// passed by reference must therefore outlive a client that is still connected.
NetworkClient::~NetworkClient() {
  if (transport_ && state_ != ClientState::Disconnected) transport_->Disconnect();
}

// ---- Connection ----

bool NetworkClient::Connect(ClientTransport& transport, std::string appVersion, std::string nickname) {
  if (!Require(ClientState::Disconnected, "connect")) return false;
  return StartConnect(transport, std::move(appVersion), std::move(nickname));
}

bool NetworkClient::Connect(std::unique_ptr<ClientTransport> transport, std::string appVersion,
                            std::string nickname) {
  // The state is checked first, because assigning ownedTransport_ destroys the transport of the
  // previous connection.
  if (!Require(ClientState::Disconnected, "connect") || !transport) return false;
  ownedTransport_ = std::move(transport);
  return StartConnect(*ownedTransport_, std::move(appVersion), std::move(nickname));
}

// Clears what the last connection left behind, so that no old message or close reason is taken for
// one of the new connection. The state stays Connecting until the relay's Welcome is handled.
bool NetworkClient::StartConnect(ClientTransport& transport, std::string appVersion, std::string nickname) {
  transport_ = &transport;
  appVersion_ = std::move(appVersion);
  nickname_ = std::move(nickname);
  welcomed_ = false;
  closeReason_.reset();
  inbound_.clear();
  reliableOut_.clear();
  unreliableOut_.clear();
  state_ = ClientState::Connecting;
  transport.Connect();
  return true;
}

void NetworkClient::Disconnect() {
  if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
  // What was queued goes out first.
  Flush();
  EndRoom();
  roomList_.clear();
  // Messages received but not yet handled are discarded, so they raise no events after the game
  // has asked to leave.
  inbound_.clear();
  // The state becomes Disconnected only when OnEnded handles the transport's closing event, so
  // Connect is refused until then. OnEnded also tells by this state that the end was requested.
  state_ = ClientState::Disconnecting;
  transport_->Disconnect();
}

// True only in the states that follow the relay's Welcome; Connecting and Disconnecting do not
// count.
bool NetworkClient::IsConnected() const {
  return state_ == ClientState::ConnectedToMaster || state_ == ClientState::InLobby ||
         state_ == ClientState::InRoom;
}

bool NetworkClient::Require(ClientState state, std::string_view operation) const {
  if (state_ == state) return true;
  world_.logger().Write(
      engine::LogLevel::Warning,
      std::string(operation) + ": only when " + ClientStateName(state) + ", not " + ClientStateName(state_));
  return false;
}

// Accepts two states, on the master or in the lobby, for requests that would enter a lobby or
// room. While in a room they are refused, so the game has to leave first.
bool NetworkClient::RequireConnected(std::string_view operation) const {
  if (state_ == ClientState::ConnectedToMaster || state_ == ClientState::InLobby) return true;
  world_.logger().Write(
      engine::LogLevel::Warning,
      std::string(operation) + ": only when connected outside a room, not " + ClientStateName(state_));
  return false;
}

// ---- Lobby and rooms ----

bool NetworkClient::JoinLobby() {
  // `service::` is needed because inside the class the plain name means the method, not the
  // message. True means only that the request was queued; the state changes when LobbyJoined
  // arrives.
  return RequireConnected("join lobby") && Send(service::JoinLobby{});
}

bool NetworkClient::CreateRoom(std::string name, RoomOptions options) {
  // The room's data is set when Joined arrives; a refusal raises CreateRoomFailed instead.
  return RequireConnected("create room") &&
         Send(service::CreateRoom{.name = std::move(name),
                                  .maxPlayers = options.maxPlayers,
                                  .visible = options.visible,
                                  .open = options.open,
                                  .properties = std::move(options.properties),
                                  .lobbyKeys = std::move(options.lobbyKeys)});
}

bool NetworkClient::JoinRoom(std::string name, std::string password) {
  return RequireConnected("join room") &&
         Send(service::JoinRoom{.name = std::move(name), .password = std::move(password)});
}

bool NetworkClient::JoinRandomRoom(PropertyTable expected, uint8_t maxPlayers) {
  return RequireConnected("join random room") &&
         Send(service::JoinRandomRoom{.expected = std::move(expected), .maxPlayers = maxPlayers});
}

bool NetworkClient::JoinOrCreateRoom(PropertyTable expected, std::string name, RoomOptions options) {
  // A refusal raises CreateRoomFailed, the same event as for CreateRoom.
  return RequireConnected("join or create room") &&
         Send(service::JoinOrCreateRoom{.expected = std::move(expected),
                                        .maxPlayers = options.maxPlayers,
                                        .name = std::move(name),
                                        .visible = options.visible,
                                        .open = options.open,
                                        .properties = std::move(options.properties),
                                        .lobbyKeys = std::move(options.lobbyKeys)});
}

bool NetworkClient::LeaveRoom() {
  // The client stays in the room until the relay answers with Left.
  return Require(ClientState::InRoom, "leave room") && Send(service::LeaveRoom{});
}

bool NetworkClient::SetRoomProperties(PropertyTable changes) {
  if (!Require(ClientState::InRoom, "set room properties")) return false;
  // The local copy changes at once, without waiting for the relay. The loop has to come before
  // `changes` is moved into the message.
  for (const Property& p : changes) room_.properties.Set(p.key, p.value);
  return Send(service::SetRoomProperties{.properties = std::move(changes)});
}

void NetworkClient::LoadLevel(std::string_view sceneName) {
  // Stops Network from handling more messages until FrameEnd. What arrives meanwhile stays queued
  // in order; if a message's own event asked for the load, the loop stops right after that
  // message.
  if (world_.IsStepping()) holdInbound_ = true;
  world_.LoadScene(sceneName);
}

// ---- Players ----

const PlayerInfo* NetworkClient::FindPlayer(int32_t actor) const {
  auto it =
      std::find_if(players_.begin(), players_.end(), [&](const PlayerInfo& p) { return p.actor == actor; });
  // The pointer leads into players_, so it must not be kept across a join, a leave or the end of
  // the room.
  return it == players_.end() ? nullptr : &*it;
}

void NetworkClient::SetNickname(std::string nickname) {
  nickname_ = std::move(nickname);
  // Without a connection the name is only stored, and the next Connected event would send it
  // unless Connect is given another.
  if (!IsConnected()) return;
  auto it = std::find_if(players_.begin(), players_.end(),
                         [&](const PlayerInfo& p) { return p.actor == localActor_; });
  // Outside a room the player list is empty, so only the relay is told.
  if (it != players_.end()) it->nickname = nickname_;
  Send(service::SetNickname{.nickname = nickname_});
}

bool NetworkClient::Kick(int32_t actor) {
  return Require(ClientState::InRoom, "kick") && Send(service::Kick{.actor = actor});
}

// ---- Clock ----

double NetworkClient::LocalTime() const {
  return world_.time().time;
}

double NetworkClient::Time() const {
  return clock_.Time(LocalTime());
}

void NetworkClient::SendPings() {
  // One ping is under way at a time; its Pong clears the flag and sets when the next is due.
  if (!IsConnected() || pingInFlight_ || LocalTime() < nextPingAt_) return;
  // When Send fails the flag stays false, so the next Flush tries again.
  pingInFlight_ = Send(Ping{.clientTime = LocalTime()});
}

// ---- Objects ----

engine::GameObject* NetworkClient::Instantiate(std::string_view templateName, const engine::Vec3& position,
                                               const engine::Quat& rotation, uint8_t group,
                                               std::vector<uint8_t> spawnData,
                                               std::optional<OwnershipMode> ownership) {
  return objects_.Instantiate(templateName, position, rotation, group, std::move(spawnData), ownership,
                              false);
}

engine::GameObject* NetworkClient::InstantiateSceneObject(std::string_view templateName,
                                                          const engine::Vec3& position,
                                                          const engine::Quat& rotation, uint8_t group,
                                                          std::vector<uint8_t> spawnData,
                                                          std::optional<OwnershipMode> ownership) {
  return objects_.Instantiate(templateName, position, rotation, group, std::move(spawnData), ownership, true);
}

bool NetworkClient::Destroy(NetViewComponent& view) {
  return objects_.Destroy(view);
}

bool NetworkClient::Destroy(engine::GameObject& object) {
  NetViewComponent* view = object.GetComponent<NetViewComponent>();
  if (!view) {
    world_.logger().Write(engine::LogLevel::Warning,
                          "cannot destroy " + object.name() + ": it has no NetView");
    return false;
  }
  return objects_.Destroy(*view);
}

// ---- Frame ----

void NetworkClient::Network() {
  // Polling goes on while messages are held, so the queue may grow during a hold but nothing
  // received is lost.
  if (transport_ && state_ != ClientState::Disconnected) {
    for (const TransportEvent& event : transport_->Poll(LocalTime())) Receive(event);
  }
  while (!inbound_.empty() && !holdInbound_) {
    // The message leaves the queue before it is handled, because an event handler may call
    // Disconnect, which clears the queue.
    Inbound next = std::move(inbound_.front());
    inbound_.pop_front();
    Handle(next);
  }
  // However many room updates were handled in this pass, the game gets one event, after the last
  // of them.
  if (roomListChanged_) {
    roomListChanged_ = false;
    RoomListUpdated.Invoke();
  }
}

void NetworkClient::AfterLateUpdate() {
  if (!InRoom()) {
    // Part of an interval does not carry over into the next room.
    streamClock_ = 0;
    return;
  }
  const double interval = 1.0 / sendRate_;
  streamClock_ += world_.time().deltaTime;
  // A little slack so that frames which add up to the interval in decimal also do in binary.
  if (streamClock_ + 1e-6 < interval) return;
  // The remainder carries over to keep the average rate. At 10 per second the interval is 0.1 s:
  // four frames of 0.03 s give 0.12, one sample is written and 0.02 stays. The lower bound catches
  // a clock let through by the slack just below the interval.
  streamClock_ = std::max(0.0, streamClock_ - interval);
  // After a long frame the backlog is dropped instead of being sent as a burst: 0.35 s at an
  // interval of 0.1 leaves 0.25, which is set to 0, so one sample is written and not three.
  if (streamClock_ >= interval) streamClock_ = 0;
  objects_.WriteStreams();
}

void NetworkClient::Flush() {
  // Pings are queued first so that they leave in this same flush, with a client time read just
  // before sending.
  SendPings();
  SendQueued(Channel::Reliable, reliableOut_);
  SendQueued(Channel::Unreliable, unreliableOut_);
}

void NetworkClient::FrameEnd() {
  holdInbound_ = false;
}

// Encodes and queues only; nothing reaches the transport before Flush. False means the message was
// dropped, because the transport is not connected or the encoded message is too large.
bool NetworkClient::Send(const Message& message) {
  const MessageKind kind = KindOf(message);
  if (!transport_ || transport_->State() != TransportState::Connected) {
    world_.logger().Write(engine::LogLevel::Debug, std::string(KindName(kind)) + " not sent: not connected");
    return false;
  }
  std::vector<uint8_t> bytes = Encode(message);
  if (bytes.size() > MAX_MESSAGE_SIZE) {
    world_.logger().Write(engine::LogLevel::Warning, std::string(KindName(kind)) +
                                                         " not sent: " + std::to_string(bytes.size()) +
                                                         " bytes exceed " + std::to_string(MAX_MESSAGE_SIZE));
    return false;
  }
  (ChannelOf(kind) == Channel::Reliable ? reliableOut_ : unreliableOut_).push_back(std::move(bytes));
  return true;
}

// Packs the queued messages, in order, into as few datagrams as this order allows.
void NetworkClient::SendQueued(Channel channel, std::vector<std::vector<uint8_t>>& queue) {
  if (queue.empty()) return;
  std::vector<std::vector<uint8_t>> messages;
  // The queue is emptied before anything is sent, and without a transport its messages are
  // dropped.
  messages.swap(queue);
  if (!transport_) return;
  std::vector<uint8_t> datagram;
  for (const std::vector<uint8_t>& message : messages) {
    // Two bytes are counted on top of each message. With a budget of 1200, a datagram of 1000
    // bytes still takes a message of 198 but not one of 199. A message too big for the budget gets
    // a datagram of its own, since an empty datagram is never sent here.
    if (!datagram.empty() && datagram.size() + message.size() + 2 > DATAGRAM_BUDGET) {
      transport_->Send(channel, datagram);
      datagram.clear();
    }
    AppendFrame(datagram, message);
  }
  // At least one message was appended since the last send, so this datagram is not empty.
  transport_->Send(channel, datagram);
}

// ---- Receiving ----

void NetworkClient::Receive(const TransportEvent& event) {
  switch (event.type) {
    case TransportEventType::Connected:
      // An open transport is not yet a connection to the relay: this introduces the client, and
      // the state changes only with the Welcome that answers it.
      Send(service::Connect{
          .protocolVersion = PROTOCOL_VERSION, .appVersion = appVersion_, .nickname = nickname_});
      break;
    case TransportEventType::Received: {
      Frames frames = SplitFrames(event.bytes);
      for (std::span<const uint8_t> frame : frames.messages) {
        std::string error;
        std::optional<Message> message = Decode(frame, Direction::ToClient, error);
        if (!message) {
          world_.logger().Write(engine::LogLevel::Warning, "dropped a message from the relay: " + error);
          // A message that cannot be decoded costs only itself; the other frames of the datagram
          // are still queued.
          continue;
        }
        inbound_.push_back(std::move(*message));
      }
      if (!frames.error.empty()) {
        world_.logger().Write(engine::LogLevel::Warning,
                              "dropped the rest of a datagram from the relay: " + frames.error);
      }
      break;
    }
    case TransportEventType::Disconnected:
      // The end goes through the same queue as the messages, so that a refusal received before it
      // is handled first and can supply the reason.
      inbound_.push_back(Ended{event.cause, event.reason});
      break;
  }
}

void NetworkClient::Handle(const Inbound& inbound) {
  if (const Ended* ended = std::get_if<Ended>(&inbound)) {
    OnEnded(*ended);
    return;
  }
  const Message& message = std::get<Message>(inbound);
  const MessageKind kind = KindOf(message);
  // Until the Welcome, only messages that answer or reject the connection attempt count.
  if (!welcomed_ && kind != MessageKind::Welcome && kind != MessageKind::Refused &&
      kind != MessageKind::Dropped) {
    return;
  }
  // Checked when the message is handled, not when it arrives: with Joined and Spawned queued
  // together, Joined has already entered the room by the time Spawned gets here. After a Left,
  // room messages still in the queue are ignored.
  if (IsRoomMessage(kind) && !InRoom()) return;
  std::visit(
      [&](const auto& m) {
        // Message types the client only sends are skipped at compile time, so they need no
        // handler.
        if constexpr (std::decay_t<decltype(m)>::DIRECTION == Direction::ToClient) Handle(m);
      },
      message);
}

void NetworkClient::OnEnded(const Ended& ended) {
  // Both answers must be taken before the resets below overwrite them.
  const bool requested = state_ == ClientState::Disconnecting;
  const bool wasWelcomed = welcomed_;
  EndRoom();
  roomList_.clear();
  inbound_.clear();
  reliableOut_.clear();
  unreliableOut_.clear();
  clock_.Reset();
  pingInFlight_ = false;
  welcomed_ = false;
  state_ = ClientState::Disconnected;
  // A reason the relay gave beforehand, in a refused Connect or a Dropped that ends the
  // connection, is preferred to the transport's own.
  NetFailure failure = closeReason_.value_or(NetFailure{std::nullopt, ended.reason});
  closeReason_.reset();
  // An end the game asked for raises neither event. For any other, the state is fully reset by
  // now, so a handler may call Connect again at once.
  if (requested) return;
  world_.logger().Write(
      engine::LogLevel::Warning,
      std::string(wasWelcomed ? "connection lost: " : "connection failed: ") + failure.reason);
  if (wasWelcomed) {
    ConnectionLost.Invoke(failure);
  } else {
    ConnectionFailed.Invoke(failure);
  }
}

void NetworkClient::OnRefused(const Refused& m) {
  const NetFailure failure{m.code, m.reason};
  // No open room for a random join is the usual way to a room of one's own: the game creates it next.
  const bool usual = m.request == MessageKind::JoinRandomRoom && m.code == RefusalCode::NoMatchingRoom;
  world_.logger().Write(usual ? engine::LogLevel::Info : engine::LogLevel::Warning,
                        std::string(KindName(m.request)) + " refused: " + m.reason);
  switch (m.request) {
    case MessageKind::Connect:
      // The relay closes the connection next.
      closeReason_ = failure;
      // No event yet: the reason waits in closeReason_ until OnEnded reports the failed
      // connection.
      return;
    case MessageKind::CreateRoom:
    case MessageKind::JoinOrCreateRoom:
      CreateRoomFailed.Invoke(failure);
      return;
    case MessageKind::JoinRoom:
      JoinRoomFailed.Invoke(failure);
      return;
    case MessageKind::JoinRandomRoom:
      JoinRandomFailed.Invoke(failure);
      return;
    case MessageKind::Spawn:
      // The spawn is settled in objects_ first, then the game also gets the general
      // RequestRefused.
      objects_.OnSpawnRefused(m);
      break;
    default:
      break;
  }
  // Reached only by requests without a failure event of their own.
  RequestRefused.Invoke(m);
}

void NetworkClient::EndRoom() {
  // The objects go first, while the actors and players of the room can still be looked up.
  objects_.EndRoom();
  room_ = {};
  players_.clear();
  localActor_ = 0;
  masterActor_ = 0;
}

void NetworkClient::Handle(const Welcome&) {
  welcomed_ = true;
  state_ = ClientState::ConnectedToMaster;
  // Makes the first ping due at the next Flush.
  nextPingAt_ = LocalTime();
  Connected.Invoke();
}

void NetworkClient::Handle(const Dropped& m) {
  world_.logger().Write(engine::LogLevel::Warning, "the relay dropped a message: " + m.reason);
  // Kept for OnEnded, which follows when the connection closes.
  if (m.disconnecting) closeReason_ = NetFailure{m.code, m.reason};
}

void NetworkClient::Handle(const Pong& m) {
  pingInFlight_ = false;
  clock_.AddSample(m.clientTime, m.relayTime, LocalTime());
  // While the clock has fewer than 4 samples the next ping is due at once; from the fourth on it
  // waits PING_INTERVAL.
  nextPingAt_ = LocalTime() + (clock_.SampleCount() < QUICK_PINGS ? 0 : PING_INTERVAL);
}

void NetworkClient::Handle(const LobbyJoined&) {
  state_ = ClientState::InLobby;
  roomList_.clear();
  // Marked as changed even though the list is empty, so the game gets an update for a lobby
  // without rooms too.
  roomListChanged_ = true;
  JoinedLobby.Invoke();
}

void NetworkClient::Handle(const RoomUpdate& m) {
  if (state_ != ClientState::InLobby) return;
  // The list stays sorted by name, which this search relies on: a known room is replaced in place,
  // and a new one is inserted where the search ended.
  auto it = std::lower_bound(roomList_.begin(), roomList_.end(), m.room.name,
                             [](const RoomInfo& r, const std::string& name) { return r.name < name; });
  if (it != roomList_.end() && it->name == m.room.name) {
    *it = m.room;
  } else {
    roomList_.insert(it, m.room);
  }
  roomListChanged_ = true;
}

void NetworkClient::Handle(const RoomRemoved& m) {
  if (state_ != ClientState::InLobby) return;
  // Or-ing keeps a change noted earlier in the same pass when the removed room was not in the
  // list.
  roomListChanged_ |= std::erase_if(roomList_, [&](const RoomInfo& r) { return r.name == m.name; }) > 0;
}

void NetworkClient::Handle(const Joined& m) {
  room_ = NetRoom{.name = m.name,
                  .maxPlayers = m.maxPlayers,
                  .visible = m.visible,
                  .open = m.open,
                  .hasPassword = m.hasPassword,
                  .properties = m.properties,
                  .lobbyKeys = m.lobbyKeys};
  players_ = m.players;
  // PlayerJoined finds its insertion point by binary search, so the list must start out sorted by
  // actor.
  std::sort(players_.begin(), players_.end(),
            [](const PlayerInfo& a, const PlayerInfo& b) { return a.actor < b.actor; });
  localActor_ = m.actor;
  masterActor_ = m.master;
  roomList_.clear();
  state_ = ClientState::InRoom;
  // Comes after the actors, the master and the state are set, because who announces a placed view
  // depends on whether this client is the master.
  objects_.AnnouncePlacedViews();
  JoinedRoom.Invoke();
}

void NetworkClient::Handle(const Left& m) {
  EndRoom();
  state_ = ClientState::ConnectedToMaster;
  LeftRoom.Invoke(m.kicked);
}

void NetworkClient::Handle(const PlayerJoined& m) {
  auto it = std::lower_bound(players_.begin(), players_.end(), m.player.actor,
                             [](const PlayerInfo& p, int32_t actor) { return p.actor < actor; });
  // Inserting at the search position keeps the list sorted by actor.
  players_.insert(it, m.player);
  PlayerEntered.Invoke(m.player);
}

void NetworkClient::Handle(const service::PlayerLeft& m) {
  auto it =
      std::find_if(players_.begin(), players_.end(), [&](const PlayerInfo& p) { return p.actor == m.actor; });
  if (it == players_.end()) return;
  // Copied because erasing invalidates the entry; the event then runs with the player already gone
  // from the list.
  const PlayerInfo left = *it;
  players_.erase(it);
  PlayerLeft.Invoke(left);
}

void NetworkClient::Handle(const MasterChanged& m) {
  masterActor_ = m.master;
  // The new master is stored first, so that a client that has just become master announces the
  // placed views the relay does not know yet.
  objects_.AnnouncePlacedViews();
  MasterClientSwitched.Invoke(m.master);
}

void NetworkClient::Handle(const NicknameChanged& m) {
  auto it =
      std::find_if(players_.begin(), players_.end(), [&](const PlayerInfo& p) { return p.actor == m.actor; });
  if (it != players_.end()) it->nickname = m.nickname;
}

void NetworkClient::Handle(const PropertiesChanged& m) {
  // The message carries only the changed properties: they are merged into the room's table, other
  // keys keep their values, and the event passes on just the changes.
  for (const Property& p : m.properties) room_.properties.Set(p.key, p.value);
  RoomPropertiesChanged.Invoke(m.properties);
}

}  // namespace service
