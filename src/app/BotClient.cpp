/*
 * Runs one headless player's session. The constructor builds the world and listens for the ends of
 * periods and of the battle royale, QuickPlay connects, the lobby event leads to EnterRoom, and
 * Step advances a frame and repeats a refused attempt when its time has come. The period handlers
 * add one entry to each period vector at a time, so equal indexes mean the same period, and Report
 * lays these vectors over a fresh capture. Leave freezes that report before it takes the match
 * down.
 */
#include "app/BotClient.h"

#include "app/VehicleTally.h"
#include "character/CharacterMotor.h"
#include "character/PlayerClothingManager.h"
#include "controls/BotPlayer.h"
#include "controls/BotTeamChooser.h"
#include "data/DataModel.h"
#include "data/ShopItem.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/EnetClientTransport.h"
#include "service/UdpFaultProxy.h"
#include "service/client/NetworkClient.h"
#include "vehicles/CarOrPlayerSwitcher.h"

namespace app {

// Problems found here do not throw: the reason goes to failure_ and construction carries on, so
// failure() has to be read before playing.
BotClient::BotClient(const BotClientConfig& config) : config_(config), world_(CreateGameWorld(config.world)) {
  engine::World& world = *world_;
  if (world.sceneName() != net::MultiplayerController::MENU_SCENE) {
    failure_ = "the content folder " + world.Setting("content.dir") + " has no menu scene";
  }
  if (config_.transport) net::MultiplayerController::UseTransport(world, *config_.transport);
  // A given transport wins over the link conditions, as no proxy is started beside it. This has to
  // happen before QuickPlay connects, because it rewrites the relay's address.
  if (!config_.transport && config_.link != service::LinkConditions{}) StartFaultProxy();
  engine::GameObject& bot = world.CreateObject("Bot");
  // The bot starts in the menu scene and has to outlive the change to the match scene.
  world.DontDestroyOnLoad(bot);
  if (config_.bot) {
    bot.AddComponent<controls::BotTeamChooser>();
    bot.AddComponent<controls::BotPlayer>();
    // Our player's way into vehicles and out, as the windowed game has it on its cameras' object.
    bot.AddComponent<vehicles::CarOrPlayerSwitcher>();
  }
  bot.AddComponent<VehicleTally>();
  // The counters as the period's final table shows them: they start again at 0 shortly after.
  matchFinished_ = match::GameController::MatchFinidhed(world).Subscribe([this] {
    periodEnds_.push_back(world_->time().time);
    const ClientReport now = ClientReport::Capture(*world_);
    periodTables_.push_back(now.players);
    revisedRows_.clear();
    periodCaptures_.push_back(now.captures);
    // Before the end closes the death windows, which respawn.
    survivorsAtEnd_ = ClientReport::SurvivorNames(*world_);
  });
  // A player's owner restarting its counters shortly after the period's end has the period's last word
  // on that player's row: the updates still on their way at the end arrived before it.
  countersRestarted_ = character::CharacterMotor::CountersRestarted(world).Subscribe(
      [this](character::CharacterMotor& character, const character::CharacterMotor::PeriodCounters& last) {
        // The empty test comes first because back() needs an element. With the window of 5 seconds
        // and a period that ended at 300, a restart at 304 revises the table and one at 306 is
        // ignored.
        if (periodTables_.empty() || world_->time().time > periodEnds_.back() + TABLE_REVISION_SECONDS)
          return;
        // The first restart only: a later one (playing again) restarts the new period's counters.
        if (!revisedRows_.insert(character.playerInfo.name).second) return;
        // The position and team stay as captured. A player who has no row in the table gets none
        // here.
        for (PlayerView& row : periodTables_.back()) {
          if (row.name != character.playerInfo.name) continue;
          row.kills = last.kills;
          row.assists = last.assists;
          row.deaths = last.deaths;
          row.score = last.score;
        }
      });
  // The survivors are those the period-end handler saved, so this counts on that event having come
  // first.
  battleRoyaleFinished_ =
      match::GameController::BattleRoyaleFinished(world).Subscribe([this](const std::string& winner) {
        battleRoyaleWinner_ = winner;
        battleRoyaleSurvivors_ = survivorsAtEnd_;
      });
}

// Defined here because the header only declares UdpFaultProxy, and unique_ptr needs the complete
// type to delete it. Members go in reverse order of declaration, so the subscriptions end before
// the world does.
BotClient::~BotClient() = default;

void BotClient::StartFaultProxy() {
  const std::string_view key = net::MultiplayerController::SERVER_SETTING;
  // A relay address that is not one is for the connection to report.
  const auto relay = service::EnetClientSettings::FromAddress(world_->Setting(key));
  if (!relay) return;
  proxy_ = std::make_unique<service::UdpFaultProxy>(config_.link, config_.world.seed);
  if (!proxy_->Start(relay->host, relay->port)) {
    failure_ = "no fault proxy in front of the relay: " + proxy_->Error();
    // Without the reset, Step would pump a proxy that never started. The setting still names the
    // relay itself.
    proxy_.reset();
    return;
  }
  // Written after Start has succeeded, when the port to connect to is known.
  world_->SetSetting(std::string(key), "127.0.0.1:" + std::to_string(proxy_->Port()));
}

void BotClient::QuickPlay() {
  engine::World& world = *world_;
  net::MultiplayerController* connection = net::MultiplayerController::instance(world);
  if (!connection) {
    failure_ = "the menu scene has no MultiplayerController";
    return;
  }
  if (data::StorageController* profile = data::StorageController::instance(world)) {
    profile->SetPlayerName(config_.nickname);
    if (config_.bot) {
      ChooseLook(*profile);
      BuyWeapon();
    }
  }
  // The mode is stored in the world as well as in config_: Capture falls back on the world's copy
  // outside a room, while EnterRoom picks the map from config_.
  net::MultiplayerController::gameType(world) = config_.mode;
  joinedLobby_ = net::MultiplayerController::JoinedToLobby(world).Subscribe([this] { EnterRoom(); });
  // A failed connection is recorded and not retried, unlike the two room refusals below.
  connectionFailed_ = connection->ConnectionFailed.Subscribe(
      [this](const std::string& reason) { failure_ = "no connection to the relay: " + reason; });
  createRoomFailed_ = connection->CreateRoomFailed.Subscribe([this, connection](const std::string& reason) {
    world_->logger().Write(engine::LogLevel::Info, "room creation refused (" + reason + "); trying again");
    // A new name is drawn for the next room.
    connection->newGameRoomName.clear();
    // With a delay of 1 and a draw of 0.4 the next try comes 1.4 seconds from now. The random
    // share keeps clients refused together from returning together. Step makes the try, outside
    // this callback.
    retryAt_ = world_->time().time + RETRY_DELAY * (1 + world_->random().Value());
  });
  joinRoomFailed_ = connection->JoinRoomFailed.Subscribe([this](const std::string& reason) {
    world_->logger().Write(engine::LogLevel::Info, "joining refused (" + reason + "); trying again");
    retryAt_ = world_->time().time + RETRY_DELAY * (1 + world_->random().Value());
  });
  // Comes last, so that an event raised during the call already finds its handler.
  connection->ConnectToService();
}

void BotClient::ChooseLook(data::StorageController& profile) {
  // Its own draw, so that the world's random sequence stays what it was.
  engine::Random draw(config_.world.seed);
  auto pick = [&draw](const std::vector<data::ShopItem*>& items) {
    // An empty list gives an empty id. The index relies on Range leaving out its upper bound:
    // three items give 0, 1 or 2.
    return items.empty() ? std::string()
                         : items[static_cast<size_t>(draw.Range(0, static_cast<int>(items.size())))]->id;
  };
  // The four picks share one generator, so changing their order changes the look a seed gives.
  auto choose = [&](const character::PlayerClothingManager& clothing) {
    profile.SetSelectedHat(pick(clothing.AllHats()));
    profile.SetSelectedEyes(pick(clothing.AllEyes()));
    profile.SetSelectedSmile(pick(clothing.AllBeaks()));
    profile.SetSelectedShoes(pick(clothing.AllShoes()));
  };
  character::PlayerClothingManager::ReadFirstCharacter(*world_, choose);
}

void BotClient::BuyWeapon() {
  const data::DataModel* catalogue = data::DataModel::instance(*world_);
  if (!catalogue) return;
  std::vector<data::ShopItem*> forSale;
  for (engine::GameObject* weapon : catalogue->Weapons) {
    auto* item = weapon->GetComponent<data::ShopItem>();
    // Entries without a ShopItem and weapons already owned are left out before the draw, so the
    // draw cannot land on one of them.
    if (item && !item->IsBought()) forSale.push_back(item);
  }
  // An empty list has no valid index to draw.
  if (forSale.empty()) return;
  // Its own draw, apart from the look's and the world's.
  engine::Random draw(config_.world.seed + WEAPON_DRAW);
  forSale[static_cast<size_t>(draw.Range(0, static_cast<int>(forSale.size())))]->SetIsBought(true);
}

// Runs on joining the lobby and again for each retry from Step, so it sets the map and chooses the
// way in afresh each time.
void BotClient::EnterRoom() {
  net::MultiplayerController* connection = net::MultiplayerController::instance(*world_);
  if (!connection) return;
  // Chosen once in the lobby: the catalogue sorts its maps on its first frame.
  if (config_.map) {
    connection->selectedMapID = *config_.map;
  } else if (const data::DataModel* catalog = data::DataModel::instance(*world_)) {
    // When the mode has no quick-play map, the selected map stays as it was.
    if (auto map = catalog->QuickPlayMap(config_.mode)) connection->selectedMapID = *map;
  }
  if (config_.roomName.empty()) {
    connection->JoinRandomGame();
  } else if (config_.roomSize > 0) {
    connection->CreateRoom(config_.roomName, config_.roomSize, "");
  } else {
    connection->JoinRandomRoomWithThisName(config_.roomName);
  }
}

void BotClient::Step(double frameTime) {
  world_->Step(frameTime);
  // Pumped after the world's step, on the world's clock, so that the link's delays follow
  // simulated time.
  if (proxy_) proxy_->Pump(world_->time().time);
  if (!retryAt_ || world_->time().time < *retryAt_) return;
  // Cleared before the attempt: a refusal raised within EnterRoom sets a new time, which clearing
  // afterwards would lose.
  retryAt_.reset();
  EnterRoom();
}

void BotClient::CeaseFire() {
  if (engine::GameObject* bot = world_->Find("Bot")) {
    if (auto* player = bot->GetComponent<controls::BotPlayer>()) player->SetEnabled(false);
  }
  // The bot is switched off first, so that it does not steer again after its last movement and
  // fire are cancelled here.
  if (character::CharacterMotor* character = OurCharacter()) {
    character->moveNormalDir = engine::Vec2(0, 0);
    character->StopShooting();
  }
}

void BotClient::Leave() {
  // A second call must not replace the kept report with a view of the emptied world.
  if (leaving_) return;
  leaving_ = true;
  leftReport_ = Report();
  // Dropping the lobby subscription and the pending retry keeps a client on its way out from
  // entering another room.
  joinedLobby_.Reset();
  retryAt_.reset();
  if (match::GameController* controller = match::GameController::instance(*world_)) {
    controller->GoToMainMenu();
  } else if (net::MultiplayerController* connection = net::MultiplayerController::instance(*world_)) {
    connection->DisconnectFromService();
  }
}

// Leave just starts the departure, so the caller keeps stepping until this is true. A client that
// lost its connection without Leave has not left.
bool BotClient::HasLeft() const {
  const service::NetworkClient* client = world_->Find<service::NetworkClient>();
  return leaving_ && (!client || client->State() == service::ClientState::Disconnected);
}

character::CharacterMotor* BotClient::OurCharacter() const {
  const match::GameController* controller = match::GameController::instance(*world_);
  return controller ? controller->OurPlayer.Get() : nullptr;
}

// Capture knows nothing of past periods, so they are added here from what the handlers gathered.
ClientReport BotClient::Report() const {
  if (leftReport_) return *leftReport_;
  ClientReport report = ClientReport::Capture(*world_);
  report.periodEnds = periodEnds_;
  report.periodTables = periodTables_;
  report.periodCaptures = periodCaptures_;
  report.battleRoyaleWinner = battleRoyaleWinner_;
  report.battleRoyaleSurvivors = battleRoyaleSurvivors_;
  report.periodsEnded = static_cast<int>(periodEnds_.size());
  return report;
}

}  // namespace app
