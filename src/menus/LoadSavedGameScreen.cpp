/*
 * Lists the saved layouts and starts the one that is tapped, in two stages. Load checks the layout
 * and stores its title in pending_; StartPending, run at once in the lobby or later by the lobby
 * event, takes the title out and loads it. Refusals found on the way end in Refused, which logs
 * them, lowers the loading indicator and shows the message. OnShow and Remove both rebuild the
 * rows through UpdateList.
 */
#include "menus/LoadSavedGameScreen.h"

#include "core/GameMode.h"
#include "data/LocalizatioManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "menus/ScreenManager.h"
#include "net/MultiplayerController.h"
#include "sandbox/GameSavingManager.h"
#include "service/client/NetworkClient.h"

namespace menus {

namespace {

template <class T>
T* ChildComponent(engine::GameObject& row, const char* name) {
  engine::Transform* child = row.transform().Find(name);
  return child ? child->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void LoadSavedGameScreen::Awake() {
  BaseScreen::Awake();
  engine::World& w = world();
  subscriptions_.push_back(
      net::MultiplayerController::JoinedToLobby(w).Subscribe([this] { StartPending(); }));
  if (net::MultiplayerController* connection = net::MultiplayerController::instance(w)) {
    auto fail = [this](const std::string& reason) {
      // Connection events also come from connections that other screens began, so a failure counts
      // only while a title waits here.
      if (pending_.empty()) return;
      pending_.clear();
      Refused("the saved game cannot start: " + reason);
    };
    subscriptions_.push_back(connection->ConnectionFailed.Subscribe(fail));
    subscriptions_.push_back(connection->CreateRoomFailed.Subscribe(fail));
  }
}

void LoadSavedGameScreen::OnShow() {
  BaseScreen::OnShow();
  ShowMessage("");
  UpdateList();
}

void LoadSavedGameScreen::UpdateList() {
  // The click subscriptions go before the rows they belong to, and the old row pointers are
  // dropped before Clear removes the rows.
  rowClicks_.clear();
  rows.clear();
  if (!container) return;
  container->Clear();
  for (const std::string& title : sandbox::GameSavingManager::GetSavedGamesList(world())) {
    engine::GameObject* row = container->AddRow();
    if (!row) return;
    rows.push_back(row);
    if (auto* label = ChildComponent<engine::Text>(*row, "Title")) label->text = title;
    if (auto* remove = ChildComponent<engine::Button>(*row, "DeleteButton")) {
      // The title is captured by copy, because the loop's reference does not outlive the list.
      rowClicks_.push_back(remove->onClick.Subscribe([this, title] { Remove(title); }));
    }
    if (auto* open = row->GetComponent<engine::Button>()) {
      rowClicks_.push_back(open->onClick.Subscribe([this, title] { Load(title); }));
    }
  }
}

void LoadSavedGameScreen::Load(const std::string& title) {
  std::string refusal;
  // An unusable layout is refused here, before the indicator goes up or a connection is opened.
  if (!sandbox::GameSavingManager::GetSavedGame(title, world(), &refusal)) {
    Refused(refusal);
    return;
  }
  ShowMessage("");
  if (ScreenManager* screens = manager()) screens->ShowLoading(true);
  pending_ = title;
  if (world().Get<service::NetworkClient>().State() == service::ClientState::InLobby) {
    StartPending();
  } else if (net::MultiplayerController* connection = net::MultiplayerController::instance(world())) {
    connection->ConnectToService();
  }
}

void LoadSavedGameScreen::StartPending() {
  // The lobby event reaches this screen whoever connected, so it acts only with a title waiting
  // and the screen active.
  if (pending_.empty() || !isActive) return;
  const std::string title = std::move(pending_);
  // A moved-from string has no specified value; clear() is what makes pending_ read as "none
  // waits" for the next event.
  pending_.clear();
  net::MultiplayerController::gameType(world()) = core::GameMode::Sandbox;
  // LoadGame reports success as an empty string, and other text is the refusal.
  if (std::string refusal = sandbox::GameSavingManager::LoadGame(title, world()); !refusal.empty()) {
    Refused(refusal);
  }
}

void LoadSavedGameScreen::Refused(const std::string& refusal) {
  world().logger().Write(engine::LogLevel::Warning, refusal);
  if (ScreenManager* screens = manager()) screens->ShowLoading(false);
  ShowMessage(data::InterfaceText(world(), "not_loaded", refusal));
}

void LoadSavedGameScreen::Remove(const std::string& title) {
  sandbox::GameSavingManager::RemoveGame(title, world());
  ShowMessage("");
  UpdateList();
}

void LoadSavedGameScreen::ShowMessage(const std::string& message) {
  if (!messageLabel) return;
  messageLabel->text = message;
  messageLabel->gameObject().SetActive(!message.empty());
}

}  // namespace menus
