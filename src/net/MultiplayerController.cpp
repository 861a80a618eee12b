/*
 * Runs the client's side of a multiplayer session by turning service events into game events,
 * status texts and scene loads. ConnectToService starts the path: the Connected handler enters the
 * lobby, a room is then joined or created on request, and OnJoinedRoom loads the map's scene.
 * Leaving the room loads the menu. Answers arrive through the subscriptions made in Listen, so the
 * room requests themselves report only that they could not be sent. The mode, the transport and
 * the static events live in the world's MultiplayerState, apart from any single controller.
 */
#include "net/MultiplayerController.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "net/MultiplayerState.h"
#include "service/ClientTransport.h"
#include "service/client/NetworkClient.h"

namespace net {

namespace {

MultiplayerState& State(engine::World& world) {
  return world.Get<MultiplayerState>();
}

// The value as text: numbers in decimal, strings as they are; nullopt for any other type.
std::optional<std::string> AsText(const service::Value& value) {
  if (const auto* b = value.As<uint8_t>()) return std::to_string(*b);
  if (const auto* s = value.As<int16_t>()) return std::to_string(*s);
  if (const auto* i = value.As<int32_t>()) return std::to_string(*i);
  if (const auto* text = value.As<std::string>()) return *text;
  return std::nullopt;
}

}  // namespace

MultiplayerController* MultiplayerController::instance(engine::World& world) {
  return world.Singleton<MultiplayerController>();
}

core::GameMode& MultiplayerController::gameType(engine::World& world) {
  return State(world).gameType;
}

void MultiplayerController::UseTransportMaker(engine::World& world, TransportMaker maker) {
  State(world).makeTransport = std::move(maker);
}

void MultiplayerController::UseTransport(engine::World& world, service::ClientTransport& transport) {
  State(world).transport = &transport;
}

core::Event<>& MultiplayerController::ServiceConnected(engine::World& world) {
  return State(world).ServiceConnected;
}
core::Event<>& MultiplayerController::JoinedToLobby(engine::World& world) {
  return State(world).JoinedToLobby;
}
core::Event<>& MultiplayerController::MasterClientChanged(engine::World& world) {
  return State(world).MasterClientChanged;
}
core::Event<>& MultiplayerController::RoomPropertiesChanged(engine::World& world) {
  return State(world).RoomPropertiesChanged;
}
core::Event<>& MultiplayerController::JoinedToTeam(engine::World& world) {
  return State(world).JoinedToTeam;
}

uint8_t MultiplayerController::MaxPlayersCountPerMode(core::GameMode mode) {
  switch (mode) {
    case core::GameMode::BattleRoyaleTeams:
      return 14;
    case core::GameMode::BattleRoyalePvP:
      return 1;
    default:
      return 10;
  }
}

std::optional<uint8_t> MultiplayerController::ReadByteProperty(const service::PropertyTable& properties,
                                                               std::string_view key) {
  // Going through text lets a number of any supported width and a numeric string read alike: the
  // int32_t 7 and the string "7" both give 7.
  const service::Value* value = properties.Find(key);
  if (!value) return std::nullopt;
  const std::optional<std::string> text = AsText(*value);
  if (!text) return std::nullopt;
  unsigned parsed = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), parsed);
  // The whole text must be the number and fit a byte: "7x" stops before its end, "-1" is no
  // unsigned number and "256" is too large, so all three give nullopt.
  if (error != std::errc() || end != text->data() + text->size() || parsed > 255) return std::nullopt;
  return static_cast<uint8_t>(parsed);
}

void MultiplayerController::Awake() {
  // Registration comes first, so that a second controller is destroyed before it subscribes to the
  // client and would handle every event twice. Its registered_ stays false, which makes its Start
  // do nothing.
  if (!world().RegisterSingleton<MultiplayerController>(*this)) {
    world().Destroy(gameObject());
    return;
  }
  registered_ = true;
  world().DontDestroyOnLoad(gameObject());
  const std::string timeout = world().Setting(BACKGROUND_TIMEOUT_SETTING);
  if (!timeout.empty()) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(timeout.data(), timeout.data() + timeout.size(), seconds);
    // A text that is only partly a number, such as "38s", is refused like a zero or negative one:
    // backgroundTimeout keeps its value and a warning is logged.
    if (error == std::errc() && end == timeout.data() + timeout.size() && seconds > 0) {
      backgroundTimeout = seconds;
    } else {
      world().logger().Write(engine::LogLevel::Warning, std::string(BACKGROUND_TIMEOUT_SETTING) + " \"" +
                                                            timeout +
                                                            "\" is not a positive number of seconds");
    }
  }
  Listen();
}

void MultiplayerController::Start() {
  if (registered_) playerSelectedTeamID = core::TeamID::None;
}

void MultiplayerController::Update() {
  // With the pause noted at time 100 and a timeout of 38, the first update at 138 or later goes on
  // from here.
  if (!backgroundSince_ || world().time().time - *backgroundSince_ < backgroundTimeout) return;
  // Cleared before anything else, so that one stay in the background ends the connection once and
  // not on every following update.
  backgroundSince_.reset();
  service::NetworkClient& client = Client();
  // With no connection left to drop, listeners are not told of a failure.
  if (client.State() == service::ClientState::Disconnected ||
      client.State() == service::ClientState::Disconnecting) {
    return;
  }
  client.Disconnect();
  // Listeners hear of this drop in the same way as of a connection lost by the service.
  OnConnectionFailed("in the background for longer than " + std::to_string(backgroundTimeout) + " s");
}

service::NetworkClient& MultiplayerController::Client() const {
  return world().Get<service::NetworkClient>();
}

void MultiplayerController::SetStatus(std::string text) {
  // Stored before the label is looked up, so status() is right even when no status line is there
  // to show it.
  status_ = std::move(text);
  world().logger().Write(engine::LogLevel::Debug, "status: " + status_);
  if (engine::Text* line = statusLine.Get()) line->text = status_;
}

void MultiplayerController::Listen() {
  service::NetworkClient& client = Client();
  // The lobby is entered after each successful connection, which is why ConnectToService needs no
  // follow-up call. ServiceConnected is raised before the lobby is asked for.
  connected_ = client.Connected.Subscribe([this] {
    SetStatus("ConnectedToMaster");
    State(world()).ServiceConnected.Invoke();
    Client().JoinLobby();
  });
  connectionFailed_ = client.ConnectionFailed.Subscribe(
      [this](const service::NetFailure& f) { OnConnectionFailed(f.reason); });
  connectionLost_ =
      client.ConnectionLost.Subscribe([this](const service::NetFailure& f) { OnConnectionFailed(f.reason); });
  joinedLobby_ = client.JoinedLobby.Subscribe([this] {
    SetStatus("JoinedLobby");
    State(world()).JoinedToLobby.Invoke();
  });
  roomListUpdated_ = client.RoomListUpdated.Subscribe([this] { RoomListUpdated.Invoke(); });
  joinRoomFailed_ = client.JoinRoomFailed.Subscribe([this](const service::NetFailure& f) {
    JoinRoomFailed.Invoke(f.reason);
    SetStatus("JoinRoomFailed: " + f.reason);
  });
  // The status is set before the event, so a listener that reads status() already finds the reason
  // there.
  createRoomFailed_ = client.CreateRoomFailed.Subscribe([this](const service::NetFailure& f) {
    SetStatus("CreateRoomFailed: " + f.reason);
    CreateRoomFailed.Invoke(f.reason);
  });
  joinedRoom_ = client.JoinedRoom.Subscribe([this] { OnJoinedRoom(); });
  // The menu is loaded whatever the flag says, so leaving by choice and being removed end in the
  // same scene.
  leftRoom_ = client.LeftRoom.Subscribe([this](bool) { world().LoadScene(MENU_SCENE); });
  masterSwitched_ =
      client.MasterClientSwitched.Subscribe([this](int32_t) { State(world()).MasterClientChanged.Invoke(); });
  propertiesChanged_ = client.RoomPropertiesChanged.Subscribe(
      [this](const service::PropertyTable&) { State(world()).RoomPropertiesChanged.Invoke(); });
}

void MultiplayerController::OnConnectionFailed(const std::string& reason) {
  // Only listeners of the event get the reason. The status line ends on the general text below,
  // even when a listener has set a status of its own meanwhile.
  ConnectionFailed.Invoke(reason);
  SetStatus("Connection fail, try again");
}

void MultiplayerController::OnJoinedRoom() {
  SetStatus("JoinedRoom ");
  const service::NetRoom* room = Client().CurrentRoom();
  if (!room) return;
  // A missing or unreadable property becomes MAP_ID_COUNT, which fails the range check below just
  // as a number too large does. The cast to MapID is reached only with a number below
  // MAP_ID_COUNT.
  const int map = ReadByteProperty(room->properties, MAP_KEY).value_or(data::MAP_ID_COUNT);
  if (map >= data::MAP_ID_COUNT) {
    world().logger().Write(engine::LogLevel::Error, "room " + room->name + " names no map in \"mp\"");
    return;
  }
  LoadLocation(static_cast<data::MapID>(map));
}

void MultiplayerController::ConnectToService() {
  service::NetworkClient& client = Client();
  // Three cases: connected goes straight to the lobby, connecting is left alone so that no second
  // attempt starts, and otherwise a new connection is opened.
  if (client.IsConnected()) {
    client.JoinLobby();
    return;
  }
  // Already on its way: the lobby follows the connection.
  if (client.State() == service::ClientState::Connecting) return;
  SetStatus("Connecting...");
  std::string nickname;
  if (data::StorageController* profile = data::StorageController::instance(world())) {
    nickname = profile->PlayerName();
  }
  const std::string version = "v" + std::to_string(serviceGameVersion);
  bool started = false;
  MultiplayerState& state = State(world());
  std::unique_ptr<service::ClientTransport> made;
  // A transport installed with UseTransport wins, and then the maker is not called. The installed
  // one is only borrowed by the client, while a made one is handed over with its ownership.
  if (!state.transport && state.makeTransport) made = state.makeTransport(world().Setting(SERVER_SETTING));
  if (state.transport) {
    started = client.Connect(*state.transport, version, nickname);
  } else if (made) {
    started = client.Connect(std::move(made), version, nickname);
  } else {
    world().logger().Write(engine::LogLevel::Error, std::string(SERVER_SETTING) + " \"" +
                                                        world().Setting(SERVER_SETTING) +
                                                        "\" is no relay address this client can reach");
  }
  // started is also false when there was no transport, so both failures reach the listeners before
  // this method returns.
  if (!started) {
    world().logger().Write(engine::LogLevel::Error, "Fail");
    ConnectionFailed.Invoke("the connection cannot be started");
  }
}

void MultiplayerController::DisconnectFromService() {
  // Without this, a pause still being timed could run out later and close a connection opened
  // since.
  backgroundSince_.reset();
  Client().Disconnect();
}

void MultiplayerController::JoinRandomGame() {
  JoinRandomRoom(gameType(world()));
}

void MultiplayerController::JoinRandomRoom(core::GameMode mode) {
  // The filter asks for the mode and for an empty password; the map is left out, so rooms on any
  // map match.
  service::PropertyTable expected;
  expected.Set(MODE_KEY, static_cast<uint8_t>(mode));
  expected.Set(PASSWORD_KEY, std::string());
  // The relay joins a matching room or, when there is none, creates ours, in one step.
  SetStatus("JoinOrCreateRoom");
  // The name and the options travel with the request, so newGameRoomName is filled even when an
  // existing room ends up being joined.
  if (!Client().JoinOrCreateRoom(std::move(expected), NewRoomName(),
                                 SelectedRoomOptions(MaxPlayersCountPerMode(mode)))) {
    CreateRoomFailed.Invoke("not connected outside a room");
  }
}

void MultiplayerController::JoinRandomRoomWithThisName(const std::string& roomName,
                                                       const std::string& roomPassword) {
  if (!Client().JoinRoom(roomName, roomPassword)) JoinRoomFailed.Invoke("not connected outside a room");
}

void MultiplayerController::CreateRoom(const std::string& roomname, int maxPlayers,
                                       const std::string& roomPassword) {
  newGameRoomName = roomname;
  password = roomPassword;
  // Clamped before the cast to a byte: 300 becomes 255, where the cast alone would give 44, and -1
  // becomes 0.
  CreateRoomWithSelectedParams(static_cast<uint8_t>(std::clamp(maxPlayers, 0, 255)));
}

void MultiplayerController::CreateRoomWithSelectedParams(uint8_t maxPlayers) {
  SetStatus("CreateRoomWithSelectedParams");
  if (!Client().CreateRoom(NewRoomName(), SelectedRoomOptions(maxPlayers))) {
    CreateRoomFailed.Invoke("not connected outside a room");
  }
}

std::string MultiplayerController::NewRoomName() {
  // The drawn name is stored, so later rooms of this controller reuse it until newGameRoomName is
  // set to something else.
  if (newGameRoomName.empty()) {
    newGameRoomName = "Game" + std::to_string(world().random().Range(0, ROOM_NUMBER_LIMIT));
  }
  return newGameRoomName;
}

service::RoomOptions MultiplayerController::SelectedRoomOptions(uint8_t maxPlayers) {
  service::RoomOptions options;
  options.maxPlayers = maxPlayers;
  options.properties.Set(MODE_KEY, static_cast<uint8_t>(gameType(world())));
  options.properties.Set(MAP_KEY, static_cast<uint8_t>(selectedMapID));
  options.properties.Set(PASSWORD_KEY, password);
  // The password is used up by the call: the table has its copy, and the next room starts without
  // one unless it is set again. Call this once per request.
  password.clear();
  // The start time is on the list although this table holds no value for it yet.
  options.lobbyKeys = {START_TIME_KEY, MODE_KEY, MAP_KEY, PASSWORD_KEY};
  options.visible = true;
  options.open = true;
  return options;
}

void MultiplayerController::LoadLocation(data::MapID mapID) {
  Client().LoadLevel(data::MapIDName(mapID));
}

void MultiplayerController::JoinToTeam(core::TeamID teamID) {
  // Stored before the event, because listeners of JoinedToTeam may read the team from here.
  playerSelectedTeamID = teamID;
  State(world()).JoinedToTeam.Invoke();
}

void MultiplayerController::OnGameSceneLeave() {
  playerSelectedTeamID = core::TeamID::None;
  // Looked up with Find, whose null is accepted, since the scene may go away when there is no
  // client to leave a room with.
  service::NetworkClient* client = world().Find<service::NetworkClient>();
  if (client && client->InRoom()) client->LeaveRoom();
}

void MultiplayerController::OnApplicationPause(bool paused) {
  if (paused) {
    // A second pause without a return in between does not restart the time.
    if (!backgroundSince_) backgroundSince_ = world().time().time;
  } else {
    backgroundSince_.reset();
  }
}

}  // namespace net
