#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/GameMode.h"
#include "menus/BaseScreen.h"

namespace engine {
class Button;
class InputField;
class ScrollList;
class Text;
}  // namespace engine

namespace menus {

// The game creation screen: a mode (deathmatch first), a map of the catalogue offered for it, the
// number of players, a title and a password, and the button that creates the room. A map row shows
// the map's "Name" and, when chosen, its "Selected" marker; the chosen mode's button shows its "Selected"
// marker too.
class GameTypeSelectScreen : public BaseScreen {
 public:
  static constexpr size_t TITLE_LENGTH = 22;
  // The largest room the screen creates for the mode: 5 in ZombieSurvival, 10 in every other.
  static int MaxPlayersFor(core::GameMode mode);

  int playersCount = 10;
  int maxPlayersCount = 10;
  engine::Text* playersCountLabel = nullptr;
  engine::InputField* gameTitleInput = nullptr;
  engine::InputField* passwordInput = nullptr;
  engine::ScrollList* mapsContainer = nullptr;
  engine::Button* pvpButton = nullptr;
  engine::Button* teamFightButton = nullptr;
  engine::Button* battleRoyalePvPButton = nullptr;
  engine::Button* battleRoyaleTeamsButton = nullptr;
  engine::Button* plusButton = nullptr;
  engine::Button* minusButton = nullptr;
  engine::Button* createButton = nullptr;

  void Awake() override;
  void Start() override;
  void OnShow() override;

  void OnGameModeSelected(core::GameMode mode);
  void UpdateMapList();
  void ChangePlayersCount(int step);
  void OnCreateButton();

 private:
  void SelectMap(size_t row);

  std::vector<int> maps_;  // the MapID of each row
  std::vector<core::Subscription> subscriptions_;
  std::vector<core::Subscription> rowClicks_;
};

}  // namespace menus
