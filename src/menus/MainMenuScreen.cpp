/*
 * Wires the main menu's buttons to other screens, links and matches, and keeps the stored nickname
 * within its length. Awake makes the button subscriptions; Start fills the labels, runs the first
 * full OnShow and then listens to the connection. Quick play runs across several calls: QuickPlay
 * records mode, map and the auto-join flag and connects, and the lobby handler made in Start joins
 * a random room. Each full OnShow disconnects again, so these steps begin from an offline menu.
 */
#include "menus/MainMenuScreen.h"

#include "data/AdsController.h"
#include "data/DataModel.h"
#include "data/LocalizatioManager.h"
#include "data/StorageController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/templates/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menus/ScreenManager.h"
#include "menus/ShopController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetworkClient.h"

namespace menus {

namespace {

// The subscription lands in the caller's member, which keeps the handler for as long as the screen
// holds it. A missing button leaves that member as it was.
void OnClick(engine::Button* button, core::Subscription& subscription, std::function<void()> action) {
  if (button) subscription = button->onClick.Subscribe(std::move(action));
}

}  // namespace

// Counts the bytes that begin a character, those not of the form 10xxxxxx, and stops at the one
// after the last wanted. For "Zoë1" and a count of 3 the bytes at 0, 1 and 2 are counted, byte 3
// continues the "ë", and byte 4 stops the loop, giving the 4 bytes of "Zoë". A shorter text comes
// back whole.
std::string Utf8Prefix(std::string_view text, size_t count) {
  size_t end = 0;
  for (size_t taken = 0; end < text.size(); ++end) {
    const bool starts = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    if (starts && taken++ == count) break;
  }
  return std::string(text.substr(0, end));
}

void PlaceMenuCamera(engine::World& world, const engine::Transform* pose) {
  engine::Camera* camera = engine::Camera::Main(world);
  if (!camera || !pose) return;
  // A tween still running would go on moving the camera away from the pose set below.
  world.Get<engine::Tweens>().Cancel(camera->gameObject());
  // Detached before it is placed, so that the camera no longer follows the object it was attached
  // to.
  camera->transform().SetParent(nullptr);
  camera->transform().SetPositionAndRotation(pose->position(), pose->rotation());
}

void MainMenuScreen::Awake() {
  BaseScreen::Awake();
  if (playerNameInput) {
    nameEdited_ =
        playerNameInput->onEndEdit.Subscribe([this](const std::string& name) { OnNameEdited(name); });
  }
  OnClick(shopButton, shop_, [this] {
    data::AdsController::ShowAdsOnMenuBtnsClick(world());
    if (ScreenManager* screens = manager(); screens && screens->shopScreen)
      screens->ShowScreen(*screens->shopScreen);
  });
  OnClick(multiplayerButton, multiplayer_, [this] { OnMultiplayerButton(); });
  OnClick(teamFightButton, teamFight_, [this] { QuickPlay(core::GameMode::TeamFight); });
  OnClick(battleRoyaleButton, battleRoyale_, [this] { QuickPlay(core::GameMode::BattleRoyalePvP); });
  OnClick(settingsButton, settings_, [this] {
    if (ScreenManager* screens = manager(); screens && screens->settingsScreen) {
      screens->ShowScreen(*screens->settingsScreen);
    }
  });
  OnClick(rateButton, rate_, [this] {
    if (const data::DataModel* catalog = data::DataModel::instance(world())) {
      OpenLink(data::DataModel::isIOS(world()) ? catalog->gameUrlIOS : catalog->gameUrlAndroid);
    }
  });
  OnClick(privacyButton, privacy_, [this] {
    if (const data::DataModel* catalog = data::DataModel::instance(world()))
      OpenLink(catalog->privacyPolicyUrl);
  });
  OnClick(socialButton, social_, [this] { OpenLink(world().Setting(SOCIAL_PAGE_SETTING)); });
  OnClick(savedGamesButton, savedGames_, [this] {
    if (ScreenManager* screens = manager(); screens && screens->loadSavedGameScreen) {
      screens->ShowScreen(*screens->loadSavedGameScreen);
    }
  });
}

void MainMenuScreen::Start() {
  engine::World& w = world();
  if (gameVersionLabel) gameVersionLabel->text = gameVersion;
  PlaceMenuCamera(w, CameraPosForThisScreen);
  if (data::StorageController* profile = data::StorageController::instance(w)) {
    std::string name = profile->PlayerName();
    // The name "Player" leaves the placeholder visible. Another name is cut if needed and stored
    // back, so one of 15 letters loses its last two.
    if (name != "Player") {
      if (Utf8Prefix(name, playerNameLength) != name) {
        name = Utf8Prefix(name, playerNameLength);
        profile->SetPlayerName(name);
      }
      if (playerNamePlaceHolder) playerNamePlaceHolder->SetActive(false);
    }
    if (playerNameInput) playerNameInput->SetText(name, false);
  }
  // Set before the call, since OnShow stops after its base part while this is false.
  started_ = true;
  OnShow();
  joinedLobby_ = net::MultiplayerController::JoinedToLobby(w).Subscribe([this] {
    net::MultiplayerController* connection = net::MultiplayerController::instance(world());
    // The flag stays set after a quick play, so the isActive test is what keeps a lobby entered
    // from another screen from starting a random join.
    if (connection && isActive && isActiveAndEnabled() && autoJoinGameAfterConnection)
      connection->JoinRandomGame();
  });
  if (net::MultiplayerController* connection = net::MultiplayerController::instance(w)) {
    connectionFailed_ = connection->ConnectionFailed.Subscribe([this](const std::string&) {
      // Takes down the indicator that QuickPlay put up before connecting.
      if (ScreenManager* screens = manager()) screens->ShowLoading(false);
    });
  }
}

void MainMenuScreen::OnShow() {
  BaseScreen::OnShow();
  // The first frame shows it; a screen shown before that waits for it.
  if (!started_) return;
  if (ShopController* shop = ShopController::instance(world())) shop->CreateMenuPlayer();
  PlaceMenuCamera(world(), CameraPosForThisScreen);
  if (threeDTitle) threeDTitle->SetActive(true);
  Disconnect();
  data::AdsController::ShowAdsOnMenuBtnsClick(world());
}

void MainMenuScreen::OnHide() {
  BaseScreen::OnHide();
  if (threeDTitle) threeDTitle->SetActive(false);
}

void MainMenuScreen::Disconnect() {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  net::MultiplayerController* connection = net::MultiplayerController::instance(world());
  // A client that is already disconnected is left alone, so showing the menu offline requests
  // nothing.
  if (client && connection && client->State() != service::ClientState::Disconnected) {
    connection->DisconnectFromService();
  }
}

void MainMenuScreen::OnNameEdited(const std::string& name) {
  if (name.empty()) return;
  if (data::StorageController* profile = data::StorageController::instance(world())) {
    profile->SetPlayerName(Utf8Prefix(name, playerNameLength));
  }
}

void MainMenuScreen::QuickPlay(core::GameMode mode) {
  engine::World& w = world();
  net::MultiplayerController* connection = net::MultiplayerController::instance(w);
  if (!connection) return;
  data::AdsController::ShowAdsOnMenuBtnsClick(w);
  autoJoinGameAfterConnection = true;
  if (ScreenManager* screens = manager()) screens->ShowLoading(true);
  // Mode and map are set before connecting, because the lobby handler joins without setting
  // either. If the catalogue has no map for the mode, the earlier selectedMapID stays.
  net::MultiplayerController::gameType(w) = mode;
  if (const data::DataModel* catalog = data::DataModel::instance(w)) {
    if (auto map = catalog->QuickPlayMap(mode)) connection->selectedMapID = *map;
  }
  connection->ConnectToService();
}

void MainMenuScreen::OnMultiplayerButton() {
  engine::World& w = world();
  net::MultiplayerController* connection = net::MultiplayerController::instance(w);
  ScreenManager* screens = manager();
  // Tested before the ad and the mode change, so an incomplete menu leaves the game type and map
  // untouched.
  if (!connection || !screens || !screens->gameConnectionScreen) return;
  data::AdsController::ShowAdsOnMenuBtnsClick(w);
  net::MultiplayerController::gameType(w) = core::GameMode::TeamFight;
  if (const data::DataModel* catalog = data::DataModel::instance(w)) {
    if (auto map = catalog->GetRandomMap(core::GameMode::TeamFight)) connection->selectedMapID = *map;
  }
  screens->ShowScreen(*screens->gameConnectionScreen);
}

void MainMenuScreen::OpenLink(std::string_view address) {
  // An empty address, such as an unset page setting, clears the label instead of showing a
  // sentence without a link.
  if (linkLabel)
    linkLabel->text = address.empty() ? std::string() : data::InterfaceText(world(), "open_link", address);
}

}  // namespace menus
