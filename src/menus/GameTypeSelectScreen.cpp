/*
 * Collects the settings of a new room and sends them off. The mode and the map are not kept here
 * but in MultiplayerController::gameType and selectedMapID, which other screens can share.
 * Choosing a mode rebuilds the map list, and rebuilding selects a map again, so the stored map
 * follows the mode. The number of players stays in this screen until OnCreateButton passes it on
 * with the title and the password.
 */
#include "menus/GameTypeSelectScreen.h"

#include <algorithm>
#include <utility>

#include "data/DataModel.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "menus/MainMenuScreen.h"
#include "menus/ScreenManager.h"
#include "net/MultiplayerController.h"

namespace menus {

namespace {

using net::MultiplayerController;

// A mode without a flag of its own offers every map.
bool Offered(const data::Map& map, core::GameMode mode) {
  return map.OffersMode(mode).value_or(true);
}

// Finds the first direct child of that name; deeper descendants are not searched, and null means
// there is none.
engine::GameObject* Child(engine::GameObject& row, std::string_view name) {
  for (engine::Transform* part : row.transform().children()) {
    if (part->gameObject().name() == name) return &part->gameObject();
  }
  return nullptr;
}

}  // namespace

void GameTypeSelectScreen::Awake() {
  BaseScreen::Awake();
  const auto bind = [this](engine::Button* button, std::function<void()> action) {
    if (button) subscriptions_.push_back(button->onClick.Subscribe(std::move(action)));
  };
  bind(pvpButton, [this] { OnGameModeSelected(core::GameMode::PvP); });
  bind(teamFightButton, [this] { OnGameModeSelected(core::GameMode::TeamFight); });
  bind(battleRoyalePvPButton, [this] { OnGameModeSelected(core::GameMode::BattleRoyalePvP); });
  bind(battleRoyaleTeamsButton, [this] { OnGameModeSelected(core::GameMode::BattleRoyaleTeams); });
  bind(plusButton, [this] { ChangePlayersCount(1); });
  bind(minusButton, [this] { ChangePlayersCount(-1); });
  bind(createButton, [this] { OnCreateButton(); });
}

int GameTypeSelectScreen::MaxPlayersFor(core::GameMode mode) {
  return mode == core::GameMode::ZombieSurvival ? 5 : 10;
}

void GameTypeSelectScreen::Start() {
  if (playersCountLabel) playersCountLabel->text = std::to_string(playersCount);
  if (MultiplayerController* connection = MultiplayerController::instance(world())) {
    // Takes down the loading display that OnCreateButton put up, so the player can try again.
    subscriptions_.push_back(connection->CreateRoomFailed.Subscribe([this](const std::string&) {
      if (ScreenManager* screens = manager()) screens->ShowLoading(false);
    }));
  }
  // Goes through the same path as a click, so the stored mode, the button markers and the map list
  // agree from the start.
  OnGameModeSelected(core::GameMode::PvP);
}

void GameTypeSelectScreen::OnShow() {
  BaseScreen::OnShow();
  const core::GameMode mode = MultiplayerController::gameType(world());
  // The mode may have been changed elsewhere since the last showing, for example by the room
  // browser, so the limit and the map list are worked out again.
  maxPlayersCount = MaxPlayersFor(mode);
  if (mode == core::GameMode::ZombieSurvival && playersCountLabel)
    playersCountLabel->text = std::to_string(maxPlayersCount);
  UpdateMapList();
}

void GameTypeSelectScreen::OnGameModeSelected(core::GameMode mode) {
  MultiplayerController::gameType(world()) = mode;
  const std::pair<engine::Button*, core::GameMode> buttons[] = {
      {pvpButton, core::GameMode::PvP},
      {teamFightButton, core::GameMode::TeamFight},
      {battleRoyalePvPButton, core::GameMode::BattleRoyalePvP},
      {battleRoyaleTeamsButton, core::GameMode::BattleRoyaleTeams}};
  for (const auto& [button, itsMode] : buttons) {
    // A button that is not set, or has no marker, is skipped; the other markers are still updated.
    if (engine::GameObject* marker = button ? Child(button->gameObject(), "Selected") : nullptr)
      marker->SetActive(itsMode == mode);
  }
  UpdateMapList();
}

void GameTypeSelectScreen::UpdateMapList() {
  // maps_ and the rows are filled in step, so position i means the same map in both. SelectMap
  // relies on this.
  rowClicks_.clear();
  maps_.clear();
  if (!mapsContainer) return;
  mapsContainer->Clear();
  engine::World& w = world();
  const data::DataModel* catalog = data::DataModel::instance(w);
  MultiplayerController* connection = MultiplayerController::instance(w);
  if (!catalog || !connection) return;
  const core::GameMode mode = MultiplayerController::gameType(w);
  // Falls back to the first row when the stored map is not offered in this mode. With rows for
  // maps 2, 5 and 7, a stored 5 selects row 1, while a stored 4 selects row 0 and so replaces the
  // stored map with 2.
  size_t selected = 0;
  for (const data::Map& map : catalog->Maps) {
    if (!Offered(map, mode)) continue;
    engine::GameObject* row = mapsContainer->AddRow();
    if (!row) return;
    if (engine::GameObject* name = Child(*row, "Name")) {
      if (auto* text = name->GetComponent<engine::Text>()) text->text = map.name;
    }
    // Read before the push_back below, when the size of maps_ is still this row's own index.
    if (map.mapID == connection->selectedMapID) selected = maps_.size();
    const size_t index = maps_.size();
    maps_.push_back(static_cast<int>(map.mapID));
    if (auto* button = row->GetComponent<engine::Button>()) {
      rowClicks_.push_back(button->onClick.Subscribe([this, index] { SelectMap(index); }));
    }
  }
  // Waits until the rows exist, because SelectMap sets the marker on each of them. An empty list
  // leaves selectedMapID unchanged.
  if (!maps_.empty()) SelectMap(selected);
}

void GameTypeSelectScreen::SelectMap(size_t index) {
  if (!mapsContainer || index >= maps_.size()) return;
  // Goes over all rows, so the marker of the previous choice is cleared by the same loop that sets
  // the new one.
  const std::vector<engine::GameObject*> rows = mapsContainer->rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (engine::GameObject* marker = Child(*rows[i], "Selected")) marker->SetActive(i == index);
  }
  if (MultiplayerController* connection = MultiplayerController::instance(world())) {
    connection->selectedMapID = static_cast<data::MapID>(maps_[index]);
  }
}

void GameTypeSelectScreen::ChangePlayersCount(int step) {
  // Stays between 1 and the mode's limit: at a limit of 10, a step up from 10 stays at 10. The
  // inner max keeps the upper bound from falling below 1, for which std::clamp is undefined.
  playersCount = std::clamp(playersCount + step, 1, std::max(maxPlayersCount, 1));
  if (playersCountLabel) playersCountLabel->text = std::to_string(playersCount);
}

void GameTypeSelectScreen::OnCreateButton() {
  engine::World& w = world();
  MultiplayerController* connection = MultiplayerController::instance(w);
  // Leaves before the loading display goes up, since without a connection no event would take it
  // down.
  if (!connection) return;
  // Shown before the request, so that a failure reported during CreateRoom can still hide it.
  if (ScreenManager* screens = manager()) screens->ShowLoading(true);
  std::string title = gameTitleInput ? gameTitleInput->text() : "";
  if (title.empty())
    title = "Game" + std::to_string(w.random().Range(1, MultiplayerController::ROOM_NUMBER_LIMIT));
  title = Utf8Prefix(title, TITLE_LENGTH);
  connection->CreateRoom(title, playersCount, passwordInput ? passwordInput->text() : "");
}

}  // namespace menus
