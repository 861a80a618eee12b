#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "data/MapID.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "service/client/ClientTypes.h"

namespace engine {
class Text;
}

namespace service {
class ClientTransport;
class NetworkClient;
class PropertyTable;
}  // namespace service

namespace net {

// The connection between the game and the multiplayer service, one for the program run: it connects,
// enters the lobby, finds or creates a room for the chosen mode and map, loads the map's scene once in
// a room, remembers the mode, map and team for the match scene, and leaves the room when the match
// scene goes away. It is the one place that defines the room's properties:
//   "md" byte   the room's GameMode          "mp" byte  the room's MapID (the match scene's name)
//   "ps" string the password, "" when open   "st" string network time the match clock started at
// all lobby-visible, in the order "st", "md", "mp", "ps".
//
// The first one registers as the world's instance and survives scene loads; a later copy destroys
// itself at once.
//
// World settings:
//   "net.server"             the relay's address, given to the transport maker installed with
//                            UseTransportMaker, unless a transport is installed with UseTransport.
//   "net.backgroundTimeout"  seconds the program may stay in the background before it drops its
//                            connection (38).
class MultiplayerController : public engine::Component {
 public:
  static constexpr std::string_view SERVER_SETTING = "net.server";
  static constexpr std::string_view BACKGROUND_TIMEOUT_SETTING = "net.backgroundTimeout";
  static constexpr double DEFAULT_BACKGROUND_TIMEOUT = 38;
  // Rooms created without a name are called "Game" and a number below this.
  static constexpr int ROOM_NUMBER_LIMIT = 9999;
  static constexpr const char* MODE_KEY = "md";
  static constexpr const char* MAP_KEY = "mp";
  static constexpr const char* PASSWORD_KEY = "ps";
  static constexpr const char* START_TIME_KEY = "st";
  static constexpr std::string_view MENU_SCENE = "MainMenu";

  // The surviving controller of the world, or null.
  static MultiplayerController* instance(engine::World& world = engine::World::Current());
  // The mode chosen for the next or the current match (PvP until set). Kept by the world, so it is
  // there before any controller and stays between them.
  static core::GameMode& gameType(engine::World& world = engine::World::Current());
  // Opens a transport to the relay at the address of "net.server"; null when the address is not one.
  using TransportMaker = std::function<std::unique_ptr<service::ClientTransport>(std::string_view address)>;
  // Each connection of this world gets a transport of its own from `maker`.
  static void UseTransportMaker(engine::World& world, TransportMaker maker);
  // Connections of this world go through `transport` (which must outlive them) instead of "net.server".
  static void UseTransport(engine::World& world, service::ClientTransport& transport);

  // Events of the world's connection.
  static core::Event<>& ServiceConnected(engine::World& world = engine::World::Current());
  static core::Event<>& JoinedToLobby(engine::World& world = engine::World::Current());
  static core::Event<>& MasterClientChanged(engine::World& world = engine::World::Current());
  static core::Event<>& RoomPropertiesChanged(engine::World& world = engine::World::Current());
  // The local player joined a team (JoinToTeam): the match controller creates the local character.
  static core::Event<>& JoinedToTeam(engine::World& world = engine::World::Current());

  // The largest room of a mode: 14 in BattleRoyaleTeams, 1 in BattleRoyalePvP, 10 in the others.
  static uint8_t MaxPlayersCountPerMode(core::GameMode mode);
  // A room property read as text and parsed as an unsigned byte; nullopt when missing or not one.
  static std::optional<uint8_t> ReadByteProperty(const service::PropertyTable& properties,
                                                 std::string_view key);

  // Map of a room this client creates.
  data::MapID selectedMapID = data::MapID::Dust2;
  // Name of a room this client creates; kept after use.
  std::string newGameRoomName;
  // Password of a room this client creates; "" again after every creation.
  std::string password;
  // The team the local player joined in the current match.
  core::TeamID playerSelectedTeamID = core::TeamID::None;
  // The connection's application version is "v" followed by this.
  int serviceGameVersion = 1;
  double backgroundTimeout = DEFAULT_BACKGROUND_TIMEOUT;
  // The room browser's status line, when it shows one; messages are dropped otherwise.
  engine::Ref<engine::Text> statusLine;

  // A connection could not be started or was lost (the reason).
  core::Event<const std::string&> ConnectionFailed;
  core::Event<> RoomListUpdated;
  core::Event<const std::string&> JoinRoomFailed;
  core::Event<const std::string&> CreateRoomFailed;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Enters the lobby when connected; otherwise connects with "v" + serviceGameVersion.
  void ConnectToService();
  void DisconnectFromService();
  void JoinRandomGame();
  // A random open room of the mode without a password and of the mode's size; the map does not count.
  // When none is found a room is created instead.
  void JoinRandomRoom(core::GameMode mode);
  // The room of that name; a locked room wants its password, which the relay checks.
  void JoinRandomRoomWithThisName(const std::string& roomName, const std::string& roomPassword = "");
  void CreateRoom(const std::string& roomname, int maxPlayers, const std::string& roomPassword);
  void CreateRoomWithSelectedParams(uint8_t maxPlayers);
  // Loads the map's scene through the client, so that objects of the room land in it.
  void LoadLocation(data::MapID mapID);
  // The team-joining panel's choice: stored, then JoinedToTeam is raised.
  void JoinToTeam(core::TeamID teamID);
  // The match scene is going: the team is reset and the room left while connected.
  void OnGameSceneLeave();
  // The program went into the background (true) or came back (false). Longer than backgroundTimeout
  // in the background drops the connection.
  void OnApplicationPause(bool paused);

  // The last status line message, shown or not.
  const std::string& status() const { return status_; }

 private:
  service::NetworkClient& Client() const;
  void SetStatus(std::string text);
  void Listen();
  void OnConnectionFailed(const std::string& reason);
  void OnJoinedRoom();
  // newGameRoomName, chosen at random ("Game" and a number) when empty.
  std::string NewRoomName();
  // The room this client creates: the chosen mode and map, the password (then cleared), open and
  // visible, the four lobby keys.
  service::RoomOptions SelectedRoomOptions(uint8_t maxPlayers);

  std::string status_;
  bool registered_ = false;
  std::optional<double> backgroundSince_;
  core::Subscription connected_, connectionFailed_, connectionLost_, joinedLobby_, roomListUpdated_,
      joinRoomFailed_, createRoomFailed_, joinedRoom_, leftRoom_, masterSwitched_, propertiesChanged_;
};

}  // namespace net
