#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/GameMode.h"
#include "engine/Routine.h"
#include "menus/BaseScreen.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class ScrollList;
class Text;
class Transform;
}  // namespace engine

namespace service {
struct RoomInfo;
}

namespace menus {

class EnterPasswordPanel;

// The room browser: the lobby's rooms listListLength to a page, joined by a click (through the
// password prompt when locked), a random team fight, and the way to the game creation screen.
// Showing it connects to the service. A row shows the room's "Name", "Players" (now), "MaxPlayers",
// "Mode" (the GameMode's name), "Map" (the map's name) and "Lock" (shown for a password); the row of a
// full room does not take clicks. Full rooms are listed only in a development build; in zombie
// survival only rooms of that mode are.
class GameConnectionScreen : public BaseScreen {
 public:
  static constexpr double LIST_REFRESH_PERIOD = 7.3;
  static constexpr double FAILED_WINDOW_TIME = 1;

  engine::ScrollList* avaiableRoomsScrollContent = nullptr;
  int listLength = 17;
  int pageIndex = 0;
  engine::Text* roomsPageIndexLbl = nullptr;
  engine::Text* maxRoomsCountLbl = nullptr;
  engine::Text* serviceDebugLog = nullptr;
  bool roomListInitialized = false;
  double prevUpdTime = -1;
  engine::GameObject* LoadingPanel = nullptr;
  engine::GameObject* FailedToJoinRoomWindow = nullptr;
  EnterPasswordPanel* roomPasswordWindow = nullptr;
  engine::Transform* CameraPosForThisScreen = nullptr;
  engine::Button* nextPageButton = nullptr;
  engine::Button* prevPageButton = nullptr;
  engine::Button* joinRandomButton = nullptr;
  engine::Button* createGameButton = nullptr;
  engine::Button* cancelButton = nullptr;
  // The browser's own quick creation: a named deathmatch, or a named team fight with the team chosen
  // beforehand, of the mode's largest size.
  engine::GameObject* NewDeathmatchGamePanel = nullptr;
  engine::GameObject* NewTeamFightGamePanel = nullptr;
  engine::InputField* newDeathMatchGameNameInput = nullptr;
  engine::InputField* newTFGameNameInput = nullptr;
  engine::GameObject* NewGameCreationFailedPanel = nullptr;
  engine::Button* newDeathmatchButton = nullptr;
  engine::Button* newTeamFightButton = nullptr;
  std::vector<engine::Button*> quickCreateButtons;
  std::vector<engine::Button*> quickCancelButtons;
  engine::Button* teamAButton = nullptr;
  engine::Button* teamBButton = nullptr;

  void Awake() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

  void OnRoomListUpdated();
  // Rebuilds the current page of the list.
  void UpdateRoomsList();
  void ChangePage(int step);
  void OnRowClick(const std::string& roomName);
  void JoinRandom();
  // Shows the loading panel and joins the room by name, with the password when it has one.
  void JoinRoom(const std::string& roomName, const std::string& password = "");
  void CancelConnecting();
  // Opens the quick-creation panel of the mode (PvP or TeamFight).
  void OpenQuickCreation(core::GameMode mode);
  // Creates the room named in the panel of the chosen mode.
  void CreateQuickGame();
  void HideQuickCreation();

 private:
  void Listen();
  void OnJoinFailed(bool incorrectPassword);
  // Shows the window for FAILED_WINDOW_TIME.
  engine::Routine ShowFor(engine::GameObject* window);
  void ShowLoadingPanel(bool show);

  // The rooms of the last built list, in its order.
  std::vector<std::string> listed_;
  bool listening_ = false;
  std::vector<core::Subscription> subscriptions_;
  std::vector<core::Subscription> rowClicks_;
};

}  // namespace menus
