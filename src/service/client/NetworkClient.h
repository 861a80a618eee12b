#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Event.h"
#include "engine/WorldSystem.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "service/ClientTransport.h"
#include "service/Protocol.h"
#include "service/client/ClientTypes.h"
#include "service/client/NetObjects.h"
#include "service/client/NetworkClock.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace service {

class NetViewComponent;

// One world's connection to the relay (world.Get<NetworkClient>()): connection, lobby and room list,
// rooms and their properties, players and the master client, networked objects and the network clock.
//
// Everything the relay sends is handled in the world's Network phase, on its main thread, and every
// event below is raised there. Operations queue their messages; the Flush phase sends them, batched.
// An operation that cannot be sent in the current state returns false with a log line.
//
// Creating the client registers the "NetView" component (fields "viewId", "ownership") with the world's
// component registry, so get it before loading scenes that place views.
class NetworkClient : public engine::WorldSystem {
 public:
  // State stream samples per second unless the world setting "net.sendRate" says otherwise.
  static constexpr double DEFAULT_SEND_RATE = 10;
  // Seconds between clock pings once the clock has its first few samples.
  static constexpr double PING_INTERVAL = 1;
  // Bytes the client puts in one datagram before it starts another.
  static constexpr size_t DATAGRAM_BUDGET = 1200;

  explicit NetworkClient(engine::World& world);
  ~NetworkClient() override;
  NetworkClient(const NetworkClient&) = delete;
  NetworkClient& operator=(const NetworkClient&) = delete;

  // ---- Connection ----

  // Connects through `transport` (which must outlive the connection), announcing the application
  // version (the game sends "v" + its version) and the nickname. Only while disconnected.
  bool Connect(ClientTransport& transport, std::string appVersion, std::string nickname);
  // The same with a transport the client keeps until the next Connect with a kept transport, or its end.
  bool Connect(std::unique_ptr<ClientTransport> transport, std::string appVersion, std::string nickname);
  // Ends the connection after what was queued; the room is over for this client at once, and nothing
  // is raised when the connection is closed.
  void Disconnect();
  ClientState State() const { return state_; }
  // Connected to the relay: to master, in the lobby or in a room.
  bool IsConnected() const;

  // ---- Lobby ----

  bool JoinLobby();
  // The visible rooms, by name, while in the lobby: lobby-visible properties only, never a password.
  const std::vector<RoomInfo>& RoomList() const { return roomList_; }

  // ---- Rooms ----

  bool CreateRoom(std::string name, RoomOptions options);
  bool JoinRoom(std::string name, std::string password = "");
  // The oldest open, visible room without a password holding every expected property; maxPlayers 0
  // matches any size.
  bool JoinRandomRoom(PropertyTable expected, uint8_t maxPlayers = 0);
  // A random join of a room of options.maxPlayers or, when none matches, the creation of `name` with
  // `options`, in one step at the relay; a refusal comes as CreateRoomFailed.
  bool JoinOrCreateRoom(PropertyTable expected, std::string name, RoomOptions options);
  bool LeaveRoom();
  // Merges the changes into the room's properties here at once and on every client when the relay
  // has them.
  bool SetRoomProperties(PropertyTable changes);
  bool InRoom() const { return state_ == ClientState::InRoom; }
  // Null outside a room.
  const NetRoom* CurrentRoom() const { return InRoom() ? &room_ : nullptr; }
  // Loads a scene and holds the room's messages until it has loaded, so that objects the room spawns
  // meanwhile land in the new scene rather than in the one it replaces.
  void LoadLevel(std::string_view sceneName);

  // ---- Players ----

  // The room's players by actor number, the local one included.
  const std::vector<PlayerInfo>& Players() const { return players_; }
  const PlayerInfo* FindPlayer(int32_t actor) const;
  // 0 outside a room.
  int32_t LocalActor() const { return localActor_; }
  int32_t MasterClientActor() const { return masterActor_; }
  bool IsMasterClient() const { return InRoom() && masterActor_ == localActor_; }
  const std::string& Nickname() const { return nickname_; }
  // Kept for the next connection, and sent to the relay when connected.
  void SetNickname(std::string nickname);
  // Asks the relay to remove a player; only the master client's request is carried out (a refusal
  // comes back through RequestRefused).
  bool Kick(int32_t actor);

  // ---- Network clock ----

  // The relay's time in seconds as estimated from round trips; 0 until the first estimate.
  double Time() const;
  double RoundTripTime() const { return clock_.RoundTripTime(); }

  // ---- Networked objects ----

  // Spawns the template here and on every client of the room, with a NetViewComponent on its root
  // owned by this client (the template's own NetView if it has one). `ownership` replaces the
  // template's setting. Null (with a log line) outside a room or when the template is refused.
  engine::GameObject* Instantiate(std::string_view templateName, const engine::Vec3& position,
                                  const engine::Quat& rotation, uint8_t group = 0,
                                  std::vector<uint8_t> spawnData = {},
                                  std::optional<OwnershipMode> ownership = std::nullopt);
  // The same as a scene object of the room, owned by the master client; master client only.
  engine::GameObject* InstantiateSceneObject(std::string_view templateName, const engine::Vec3& position,
                                             const engine::Quat& rotation, uint8_t group = 0,
                                             std::vector<uint8_t> spawnData = {},
                                             std::optional<OwnershipMode> ownership = std::nullopt);
  // Destroys a networked object here and on every client; only its creator may, or the master client
  // for a scene object, whoever holds it now. False (with a log line) otherwise.
  bool Destroy(NetViewComponent& view);
  bool Destroy(engine::GameObject& object);
  // The view with that id in this world, or null.
  NetViewComponent* FindView(int32_t viewId) const { return objects_.Find(viewId); }
  // Stream samples written per second by owned views.
  double SendRate() const { return sendRate_; }
  // Remote calls dropped because their handler does not allow their sender.
  uint64_t RefusedCalls() const { return refusedCalls_; }

  // ---- Events ----

  // Welcome from the relay: connected to the service and its master server.
  core::Event<> Connected;
  // The connection could not be made or was refused (wrong version, relay full...).
  core::Event<const NetFailure&> ConnectionFailed;
  // An established connection ended without Disconnect.
  core::Event<const NetFailure&> ConnectionLost;
  core::Event<> JoinedLobby;
  core::Event<> RoomListUpdated;
  core::Event<const NetFailure&> CreateRoomFailed;
  // A join by name failed; failure.IncorrectPassword() tells a wrong password.
  core::Event<const NetFailure&> JoinRoomFailed;
  core::Event<const NetFailure&> JoinRandomFailed;
  // Entered a room, also one this client created.
  core::Event<> JoinedRoom;
  // Left the room; true when the master client kicked this client.
  core::Event<bool> LeftRoom;
  core::Event<const PlayerInfo&> PlayerEntered;
  core::Event<const PlayerInfo&> PlayerLeft;
  // The new master client's actor number.
  core::Event<int32_t> MasterClientSwitched;
  // Only the changed properties.
  core::Event<const PropertyTable&> RoomPropertiesChanged;
  // Any other request the relay did not carry out (kick, spawn, destroy, ownership, call, stream...).
  core::Event<const Refused&> RequestRefused;

  // WorldSystem
  void Network() override;
  void AfterLateUpdate() override;
  void Flush() override;
  void FrameEnd() override;

 private:
  friend class NetObjects;
  friend class NetViewComponent;

  void CountRefusedCall() { ++refusedCalls_; }

  // The transport ended the connection: why, as the transport said.
  struct Ended {
    DisconnectCause cause;
    std::string reason;
  };
  using Inbound = std::variant<Message, Ended>;

  bool StartConnect(ClientTransport& transport, std::string appVersion, std::string nickname);
  // Queues a message for the Flush phase; false (with a log line) when it is too large or there is no
  // connection to send it on.
  bool Send(const Message& message);
  bool Require(ClientState state, std::string_view operation) const;
  bool RequireConnected(std::string_view operation) const;
  void Receive(const TransportEvent& event);
  void Handle(const Inbound& inbound);
  void OnEnded(const Ended& ended);
  void OnRefused(const Refused& refused);
  void EndRoom();
  void SendPings();
  void SendQueued(Channel channel, std::vector<std::vector<uint8_t>>& queue);
  double LocalTime() const;

  void Handle(const Welcome& m);
  void Handle(const Refused& m) { OnRefused(m); }
  void Handle(const Dropped& m);
  void Handle(const Pong& m);
  void Handle(const LobbyJoined& m);
  void Handle(const RoomUpdate& m);
  void Handle(const RoomRemoved& m);
  void Handle(const Joined& m);
  void Handle(const Left& m);
  void Handle(const PlayerJoined& m);
  void Handle(const service::PlayerLeft& m);
  void Handle(const MasterChanged& m);
  void Handle(const NicknameChanged& m);
  void Handle(const PropertiesChanged& m);
  void Handle(const Spawned& m) { objects_.OnSpawned(m); }
  void Handle(const Destroyed& m) { objects_.OnDestroyed(m); }
  void Handle(const OwnerChanged& m) { objects_.OnOwnerChanged(m); }
  void Handle(const Called& m) { objects_.OnCalled(m); }
  void Handle(const StreamBatch& m) { objects_.OnStreamBatch(m); }

  engine::World& world_;
  std::unique_ptr<ClientTransport> ownedTransport_;
  ClientTransport* transport_ = nullptr;
  ClientState state_ = ClientState::Disconnected;
  std::string appVersion_;
  std::string nickname_;
  bool welcomed_ = false;
  // What the relay said before it closed the connection.
  std::optional<NetFailure> closeReason_;

  std::deque<Inbound> inbound_;
  // Set by LoadLevel inside a frame: the rest of the inbound queue waits for the next frame.
  bool holdInbound_ = false;
  std::vector<std::vector<uint8_t>> reliableOut_;
  std::vector<std::vector<uint8_t>> unreliableOut_;

  std::vector<RoomInfo> roomList_;
  bool roomListChanged_ = false;

  NetRoom room_;
  std::vector<PlayerInfo> players_;
  int32_t localActor_ = 0;
  int32_t masterActor_ = 0;

  NetworkClock clock_;
  bool pingInFlight_ = false;
  double nextPingAt_ = 0;

  double sendRate_ = DEFAULT_SEND_RATE;
  // Time since the last stream samples were written.
  double streamClock_ = 0;
  NetObjects objects_;
  uint64_t refusedCalls_ = 0;
};

}  // namespace service
