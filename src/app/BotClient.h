#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ClientReport.h"
#include "app/GameWorld.h"
#include "core/Event.h"
#include "core/GameMode.h"
#include "data/MapID.h"
#include "service/LoopbackLink.h"

namespace character {
class CharacterMotor;
}

namespace data {
class StorageController;
}

namespace service {
class ClientTransport;
class UdpFaultProxy;
}  // namespace service

namespace app {

struct BotClientConfig {
  std::string nickname = "Bot";
  core::GameMode mode = core::GameMode::PvP;
  // The map of a room this client creates (a room it joins keeps its own); without one, the map quick
  // play chooses for the mode.
  std::optional<data::MapID> map;
  // A BotPlayer plays the character and a BotTeamChooser picks its team; without them the character
  // stands where it appeared and the team panel's countdown picks.
  bool bot = true;
  // The game creation screen's room rather than quick play: the room of that name, which this client
  // creates for roomSize players when roomSize > 0, or else joins (trying again until it is there).
  std::string roomName;
  int roomSize = 0;
  // The relay is reached through this (which must outlive the client) rather than "net.server".
  service::ClientTransport* transport = nullptr;
  // Anything but a perfect link puts a UdpFaultProxy with these conditions between the client and the
  // relay of "net.server", pumped every frame on the world's clock.
  service::LinkConditions link;
  GameWorldConfig world;
};

// One headless copy of the game whose player is a bot: the game's world with a program-wide "Bot"
// object (BotPlayer, BotTeamChooser and the CarOrPlayerSwitcher it boards cars through; and the
// VehicleTally the report reads), the main menu's quick play (nickname, mode and map, connect,
// a random room of the mode, a new room when there is none), and the report of what it saw when it
// leaves. The caller steps it.
class BotClient {
 public:
  // Seconds before a refused room creation (its name taken) is tried again under a new name.
  static constexpr double RETRY_DELAY = 1;

  explicit BotClient(const BotClientConfig& config);
  ~BotClient();
  BotClient(const BotClient&) = delete;
  BotClient& operator=(const BotClient&) = delete;

  engine::World& world() { return *world_; }
  const BotClientConfig& config() const { return config_; }
  // The proxy in front of the relay when the link is not perfect; null otherwise.
  const service::UdpFaultProxy* faultProxy() const { return proxy_.get(); }

  // What the menu's quick-play button does (or, with a room name, the creation screen or the browser).
  void QuickPlay();
  // The mode of the next QuickPlay.
  void SetMode(core::GameMode mode) { config_.mode = mode; }
  // One frame of the world.
  void Step(double frameTime);
  // Keeps the report of the match as it is now, then leaves: the character is removed, the
  // connection closed and the menu loaded.
  void Leave();
  // The bot lets go of every control and acts no more; the character stays in the match.
  void CeaseFire();
  // Left, and the connection is closed.
  bool HasLeft() const;
  // The local character, once the match controller has created it.
  character::CharacterMotor* OurCharacter() const;
  // Why the client cannot play (no connection, ...); empty while all is well.
  const std::string& failure() const { return failure_; }

  // The report kept by Leave; before it, the view now.
  ClientReport Report() const;

 private:
  // Points "net.server" at a new fault proxy in front of the relay it named.
  void StartFaultProxy();
  // A bot's profile gets a look of its own: one item of each kind, drawn from the world's seed.
  void ChooseLook(data::StorageController& profile);
  // A bot's profile owns one weapon of the catalogue besides the free ones, drawn from the world's
  // seed, as a player who has played a while does.
  void BuyWeapon();
  static constexpr uint64_t WEAPON_DRAW = 7919;
  // From the lobby into a room: quick play, or the configured room.
  void EnterRoom();

  BotClientConfig config_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<service::UdpFaultProxy> proxy_;
  std::vector<double> periodEnds_;
  std::vector<std::vector<PlayerView>> periodTables_;
  std::vector<std::pair<int, int>> periodCaptures_;
  std::optional<std::string> battleRoyaleWinner_;
  std::optional<std::vector<std::string>> battleRoyaleSurvivors_;
  // The survivors as the last period (or the battle royale) ended.
  std::vector<std::string> survivorsAtEnd_;
  std::optional<ClientReport> leftReport_;
  std::optional<double> retryAt_;
  bool leaving_ = false;
  std::string failure_;
  // Seconds after a period's end in which an owner's restart of its counters revises that period's table.
  static constexpr double TABLE_REVISION_SECONDS = 5;
  // The players whose row of the last table an owner's restart has revised.
  std::set<std::string> revisedRows_;
  core::Subscription matchFinished_, countersRestarted_, battleRoyaleFinished_, joinedLobby_,
      connectionFailed_, createRoomFailed_, joinRoomFailed_;
};

}  // namespace app
