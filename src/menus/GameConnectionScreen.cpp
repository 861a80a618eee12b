/*
 * Pages through the rooms held by the network client and turns clicks into join, create and cancel
 * requests on the MultiplayerController. Awake binds the buttons; showing the screen subscribes to
 * the connection's events once, then connects and draws the list. Outcomes come back as events,
 * which rebuild the list, hide the loading panel or open a failure window. The chosen mode is kept
 * in MultiplayerController::gameType: a row click, a random join and quick creation write it,
 * while the zombie filter and CreateQuickGame read it.
 */
#include "menus/GameConnectionScreen.h"

#include <algorithm>
#include <string_view>

#include "data/DataModel.h"
#include "data/MapID.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "menus/EnterPasswordPanel.h"
#include "menus/MainMenuScreen.h"
#include "menus/ScreenManager.h"
#include "net/MultiplayerController.h"
#include "service/client/NetworkClient.h"

namespace menus {

namespace {

using net::MultiplayerController;

// The mode byte is the index, so the order of the names has to follow the values of GameMode. A
// byte of 7 or more gives an empty text.
std::string_view ModeName(uint8_t mode) {
  static constexpr std::string_view NAMES[] = {
      "PvP", "TeamFight", "Sandbox", "ZombieSurvival", "CaptureFlag", "BattleRoyalePvP", "BattleRoyaleTeams"};
  return mode < std::size(NAMES) ? NAMES[mode] : "";
}

// Looks at the row's direct children; a name that is absent, or a child without a Text, leaves the
// row as it is.
void SetChildText(engine::GameObject& row, std::string_view child, const std::string& value) {
  for (engine::Transform* part : row.transform().children()) {
    if (part->gameObject().name() != child) continue;
    if (auto* text = part->gameObject().GetComponent<engine::Text>()) text->text = value;
  }
}

void ShowChild(engine::GameObject& row, std::string_view child, bool show) {
  for (engine::Transform* part : row.transform().children()) {
    if (part->gameObject().name() == child) part->gameObject().SetActive(show);
  }
}

bool Full(const service::RoomInfo& room) {
  return room.playerCount >= room.maxPlayers;
}

// The result points into the client's own list, so use it at once and do not keep it across an
// update of that list.
const service::RoomInfo* FindRoom(const service::NetworkClient& client, const std::string& name) {
  for (const service::RoomInfo& room : client.RoomList()) {
    if (room.name == name) return &room;
  }
  // Reached when the room has left the list since its row was built.
  return nullptr;
}

}  // namespace

void GameConnectionScreen::Awake() {
  BaseScreen::Awake();
  // Buttons that are not set are skipped, so a scene may leave some out. The subscriptions are
  // kept in a member so that they outlast Awake.
  const auto bind = [this](engine::Button* button, std::function<void()> action) {
    if (button) subscriptions_.push_back(button->onClick.Subscribe(std::move(action)));
  };
  bind(nextPageButton, [this] { ChangePage(1); });
  bind(prevPageButton, [this] { ChangePage(-1); });
  bind(joinRandomButton, [this] { JoinRandom(); });
  bind(cancelButton, [this] { CancelConnecting(); });
  bind(createGameButton, [this] {
    if (ScreenManager* screens = manager(); screens && screens->gameTypeSelectScreen) {
      screens->ShowScreen(*screens->gameTypeSelectScreen);
    }
  });
  bind(newDeathmatchButton, [this] { OpenQuickCreation(core::GameMode::PvP); });
  bind(newTeamFightButton, [this] { OpenQuickCreation(core::GameMode::TeamFight); });
  // All create buttons share one handler, because CreateQuickGame takes the mode from gameType,
  // which OpenQuickCreation wrote when it opened the panel.
  for (engine::Button* create : quickCreateButtons) bind(create, [this] { CreateQuickGame(); });
  for (engine::Button* cancel : quickCancelButtons) bind(cancel, [this] { HideQuickCreation(); });
  // A local lambda, so the two handlers below capture it by value: a reference would dangle once
  // Awake returns.
  const auto team = [this](core::TeamID id) {
    if (MultiplayerController* connection = MultiplayerController::instance(world())) {
      connection->playerSelectedTeamID = id;
    }
  };
  bind(teamAButton, [team] { team(core::TeamID::TeamA); });
  bind(teamBButton, [team] { team(core::TeamID::TeamB); });
  if (roomPasswordWindow) roomPasswordWindow->gameConnectionScreen = this;
}

void GameConnectionScreen::Listen() {
  // OnShow calls this at every showing; without the flag each event would run its handlers once
  // per showing so far.
  if (listening_) return;
  listening_ = true;
  engine::World& w = world();
  MultiplayerController* connection = MultiplayerController::instance(w);
  if (!connection) return;
  if (serviceDebugLog) connection->statusLine = serviceDebugLog;
  subscriptions_.push_back(connection->RoomListUpdated.Subscribe([this] { OnRoomListUpdated(); }));
  subscriptions_.push_back(MultiplayerController::JoinedToLobby(w).Subscribe([this] {
    // The event can also arrive while another screen is up, and then the panel is left alone.
    if (isActive) ShowLoadingPanel(false);
  }));
  subscriptions_.push_back(w.Get<service::NetworkClient>().JoinRoomFailed.Subscribe(
      [this](const service::NetFailure& failure) { OnJoinFailed(failure.IncorrectPassword()); }));
  subscriptions_.push_back(connection->CreateRoomFailed.Subscribe([this](const std::string&) {
    ShowLoadingPanel(false);
    StartRoutine(ShowFor(NewGameCreationFailedPanel));
  }));
  // The loading display is closed whichever screen is up, but the return to the main menu happens
  // just when this screen is active, so that a failure does not pull the player away from another
  // one.
  subscriptions_.push_back(connection->ConnectionFailed.Subscribe([this](const std::string&) {
    ScreenManager* screens = manager();
    if (!screens) return;
    screens->ShowLoading(false);
    if (isActive && screens->mainMenuScreen) screens->ShowScreen(*screens->mainMenuScreen);
  }));
}

// The connection holds a pointer to this screen's label. It is cleared if it still points there; a
// label set since by someone else is kept.
void GameConnectionScreen::OnDestroy() {
  if (MultiplayerController* connection = MultiplayerController::instance(world());
      connection && serviceDebugLog && connection->statusLine.Get() == serviceDebugLog) {
    connection->statusLine = nullptr;
  }
}

void GameConnectionScreen::OnShow() {
  BaseScreen::OnShow();
  // Subscribing and raising the loading panel come before ConnectToService, so that an event
  // raised during that call finds its handler, and the handler's hiding of the panel is not undone
  // afterwards.
  Listen();
  ShowLoadingPanel(true);
  if (MultiplayerController* connection = MultiplayerController::instance(world()))
    connection->ConnectToService();
  PlaceMenuCamera(world(), CameraPosForThisScreen);
  // Draws what the client already holds, without waiting for the next room list event.
  UpdateRoomsList();
}

void GameConnectionScreen::OnHide() {
  BaseScreen::OnHide();
  ShowLoadingPanel(false);
}

void GameConnectionScreen::ShowLoadingPanel(bool show) {
  if (LoadingPanel) LoadingPanel->SetActive(show);
}

void GameConnectionScreen::OnRoomListUpdated() {
  // The first update is drawn at once and leaves prevUpdTime alone, so it does not start the
  // refresh period.
  if (!roomListInitialized) {
    roomListInitialized = true;
    UpdateRoomsList();
    return;
  }
  const double now = world().time().time;
  // Limits rebuilding to once per period: after a rebuild at 10 s, an update at 15 s is dropped (5
  // <= 7.3) and one at 18 s is drawn. Dropped updates are not queued; a page change or a new
  // showing draws the current rooms regardless of the period.
  if (now - prevUpdTime <= LIST_REFRESH_PERIOD) return;
  prevUpdTime = now;
  UpdateRoomsList();
}

void GameConnectionScreen::UpdateRoomsList() {
  // The handlers belong to the rows about to be removed, so they are dropped together with the
  // rows and the names.
  rowClicks_.clear();
  listed_.clear();
  if (avaiableRoomsScrollContent) avaiableRoomsScrollContent->Clear();
  engine::World& w = world();
  const service::NetworkClient* client = w.Find<service::NetworkClient>();
  const data::StorageController* profile = data::StorageController::instance(w);
  const bool development = profile && profile->isDevelopmentBuild;
  const bool zombies = MultiplayerController::gameType(w) == core::GameMode::ZombieSurvival;
  // Pointers into the client's list, valid for this call; whatever outlives it, such as the click
  // handlers, copies the name instead.
  std::vector<const service::RoomInfo*> rooms;
  if (client) {
    for (const service::RoomInfo& room : client->RoomList()) {
      if (!development && Full(room)) continue;
      const auto mode =
          MultiplayerController::ReadByteProperty(room.properties, MultiplayerController::MODE_KEY);
      // A room without a mode property compares unequal too, so it is left out in zombie survival.
      if (zombies && mode != static_cast<uint8_t>(core::GameMode::ZombieSurvival)) continue;
      rooms.push_back(&room);
    }
  }
  // At least one row per page, which keeps the division below from dividing by zero.
  const int perPage = std::max(listLength, 1);
  // Rounds up: 35 rooms at 17 a page give (35 + 16) / 17 = 3 pages, 34 give 50 / 17 = 2, and none
  // give 0.
  const int pages = (static_cast<int>(rooms.size()) + perPage - 1) / perPage;
  // An index past the last page returns to the first. This handles both Next on the last page and
  // a list that has shrunk; with 3 pages, index 3 becomes 0.
  if (pageIndex + 1 > pages) pageIndex = 0;
  const size_t first = static_cast<size_t>(pageIndex * perPage);
  // The last page may be short: with 35 rooms, index 2 starts at 34 and ends at 35, one row.
  const size_t end = std::min(rooms.size(), first + static_cast<size_t>(perPage));
  const data::DataModel* catalog = data::DataModel::instance(w);
  for (size_t i = first; i < end && avaiableRoomsScrollContent; ++i) {
    const service::RoomInfo& room = *rooms[i];
    engine::GameObject* row = avaiableRoomsScrollContent->AddRow();
    if (!row) break;
    listed_.push_back(room.name);
    SetChildText(*row, "Name", room.name);
    SetChildText(*row, "Players", std::to_string(room.playerCount));
    SetChildText(*row, "MaxPlayers", std::to_string(room.maxPlayers));
    const auto mode =
        MultiplayerController::ReadByteProperty(room.properties, MultiplayerController::MODE_KEY);
    SetChildText(*row, "Mode", mode ? std::string(ModeName(*mode)) : "");
    const auto map = MultiplayerController::ReadByteProperty(room.properties, MultiplayerController::MAP_KEY);
    // The byte comes from the room's properties, so it is checked against MAP_ID_COUNT before the
    // cast. No catalogue, no property or a value out of range leaves the name empty.
    const data::Map* shown = catalog && map && *map < data::MAP_ID_COUNT
                                 ? catalog->GetMap(static_cast<data::MapID>(*map))
                                 : nullptr;
    SetChildText(*row, "Map", shown ? shown->name : "");
    ShowChild(*row, "Lock", room.hasPassword);
    if (auto* widget = row->GetComponent<engine::Widget>()) widget->interactable = !Full(room);
    if (auto* button = row->GetComponent<engine::Button>()) {
      // Captures a copy of the name, since the RoomInfo may be gone by the time of the click;
      // OnRowClick looks the room up again.
      rowClicks_.push_back(button->onClick.Subscribe([this, name = room.name] { OnRowClick(name); }));
    }
  }
  if (roomsPageIndexLbl) roomsPageIndexLbl->text = std::to_string(pageIndex + 1);
  if (maxRoomsCountLbl) maxRoomsCountLbl->text = std::to_string(pages);
}

void GameConnectionScreen::ChangePage(int step) {
  // Stops at the first page here; the upper end is left to UpdateRoomsList, which knows the number
  // of pages.
  pageIndex = std::max(pageIndex + step, 0);
  UpdateRoomsList();
}

void GameConnectionScreen::OnRowClick(const std::string& roomName) {
  engine::World& w = world();
  const service::NetworkClient* client = w.Find<service::NetworkClient>();
  const service::RoomInfo* room = client ? FindRoom(*client, roomName) : nullptr;
  // The list may have changed since the row was drawn, so a room that has vanished or filled up is
  // ignored.
  if (!room || Full(*room)) return;
  // Values above the last mode are not cast, and gameType then keeps its earlier value. It is set
  // before the password check so that it holds for locked and open rooms alike.
  if (auto mode = MultiplayerController::ReadByteProperty(room->properties, MultiplayerController::MODE_KEY);
      mode && *mode <= static_cast<uint8_t>(core::GameMode::BattleRoyaleTeams)) {
    MultiplayerController::gameType(w) = static_cast<core::GameMode>(*mode);
  }
  if (room->hasPassword && roomPasswordWindow) {
    roomPasswordWindow->Open(room->name, true);
    return;
  }
  JoinRoom(room->name);
}

// The loading panel stays up after the request; OnJoinFailed takes it down on failure, and OnHide
// when the screen is left.
void GameConnectionScreen::JoinRoom(const std::string& roomName, const std::string& password) {
  ShowLoadingPanel(true);
  if (MultiplayerController* connection = MultiplayerController::instance(world())) {
    connection->JoinRandomRoomWithThisName(roomName, password);
  }
}

void GameConnectionScreen::JoinRandom() {
  engine::World& w = world();
  MultiplayerController::gameType(w) = core::GameMode::TeamFight;
  ShowLoadingPanel(true);
  if (MultiplayerController* connection = MultiplayerController::instance(w)) {
    connection->JoinRandomRoom(core::GameMode::TeamFight);
  }
}

void GameConnectionScreen::OnJoinFailed(bool incorrectPassword) {
  if (ScreenManager* screens = manager()) screens->ShowLoading(false);
  ShowLoadingPanel(false);
  // A wrong password goes back to the prompt as long as it has a room to ask for; other failures
  // show the brief window instead.
  if (incorrectPassword && roomPasswordWindow && !roomPasswordWindow->room().empty()) {
    roomPasswordWindow->OnIncorrectPassword();
    return;
  }
  StartRoutine(ShowFor(FailedToJoinRoomWindow));
}

engine::Routine GameConnectionScreen::ShowFor(engine::GameObject* window) {
  if (!window) co_return;
  // The window may be destroyed during the wait, so it is held through a Ref and looked up again
  // afterwards; the raw pointer could dangle.
  engine::Ref<engine::GameObject> shown = window;
  window->SetActive(true);
  co_await engine::Seconds(FAILED_WINDOW_TIME);
  if (engine::GameObject* still = shown.Get()) still->SetActive(false);
}

void GameConnectionScreen::OpenQuickCreation(core::GameMode mode) {
  // Stored for CreateQuickGame, which runs at a later click. A mode other than PvP and TeamFight
  // hides both panels.
  MultiplayerController::gameType(world()) = mode;
  if (NewDeathmatchGamePanel) NewDeathmatchGamePanel->SetActive(mode == core::GameMode::PvP);
  if (NewTeamFightGamePanel) NewTeamFightGamePanel->SetActive(mode == core::GameMode::TeamFight);
}

void GameConnectionScreen::HideQuickCreation() {
  if (NewDeathmatchGamePanel) NewDeathmatchGamePanel->SetActive(false);
  if (NewTeamFightGamePanel) NewTeamFightGamePanel->SetActive(false);
}

void GameConnectionScreen::CreateQuickGame() {
  engine::World& w = world();
  MultiplayerController* connection = MultiplayerController::instance(w);
  if (!connection) return;
  const core::GameMode mode = MultiplayerController::gameType(w);
  const engine::InputField* name = nullptr;
  if (mode == core::GameMode::PvP) name = newDeathMatchGameNameInput;
  // CaptureFlag shares the team fight's input. In the remaining modes no input is chosen and the
  // name goes out empty.
  if (mode == core::GameMode::TeamFight || mode == core::GameMode::CaptureFlag) name = newTFGameNameInput;
  // An empty name is drawn as "Game" and a number.
  connection->newGameRoomName = name ? name->text() : "";
  // The size is the sole argument; the room name travels through newGameRoomName and so has to be
  // set first.
  connection->CreateRoomWithSelectedParams(MultiplayerController::MaxPlayersCountPerMode(mode));
  HideQuickCreation();
  ShowLoadingPanel(true);
}

// The panel is hidden and the menu shown even without a connection, so cancelling does not leave
// the player waiting.
void GameConnectionScreen::CancelConnecting() {
  if (MultiplayerController* connection = MultiplayerController::instance(world())) {
    connection->DisconnectFromService();
  }
  ShowLoadingPanel(false);
  ScreenManager* screens = manager();
  if (!screens) return;
  screens->ShowLoading(false);
  if (screens->mainMenuScreen) screens->ShowScreen(*screens->mainMenuScreen);
}

}  // namespace menus
