#pragma once

#include <string>
#include <string_view>

#include "core/Event.h"
#include "core/GameMode.h"
#include "menus/BaseScreen.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class Transform;
class World;
}  // namespace engine

namespace menus {

// The main menu: the nickname, quick play per mode, the room browser, the shop, the settings and the
// links. Showing it leaves the multiplayer service, so that every way back from a match ends here
// offline. Showing it and its shop, rooms and quick-play buttons ask the advertising schedule for a
// menu interstitial. The links open nothing on the desktop: their addresses are shown in linkLabel.
//
// World setting: "menu.socialPage", the maker's social page.
class MainMenuScreen : public BaseScreen {
 public:
  static constexpr int playerNameLength = 13;
  static constexpr std::string_view SOCIAL_PAGE_SETTING = "menu.socialPage";

  // Where the menu camera stands for this screen.
  engine::Transform* CameraPosForThisScreen = nullptr;
  engine::InputField* playerNameInput = nullptr;
  engine::GameObject* playerNamePlaceHolder = nullptr;
  engine::Text* gameVersionLabel = nullptr;
  // The version text written into gameVersionLabel.
  std::string gameVersion;
  engine::GameObject* threeDTitle = nullptr;
  engine::Text* linkLabel = nullptr;
  engine::Button* shopButton = nullptr;
  engine::Button* multiplayerButton = nullptr;
  engine::Button* teamFightButton = nullptr;
  engine::Button* battleRoyaleButton = nullptr;
  engine::Button* settingsButton = nullptr;
  engine::Button* rateButton = nullptr;
  engine::Button* privacyButton = nullptr;
  engine::Button* socialButton = nullptr;
  engine::Button* savedGamesButton = nullptr;
  // Quick play joins a random room once the lobby is entered.
  bool autoJoinGameAfterConnection = false;

  void Awake() override;
  void Start() override;
  void OnShow() override;
  void OnHide() override;

  // Stores the edited nickname, cut to playerNameLength characters; an empty one stores nothing.
  void OnNameEdited(const std::string& name);
  // Connects for a random room of the mode on the catalogue's map for it.
  void QuickPlay(core::GameMode mode);
  void OnMultiplayerButton();
  void OpenLink(std::string_view address);

 private:
  void Disconnect();

  bool started_ = false;
  core::Subscription nameEdited_, shop_, multiplayer_, teamFight_, battleRoyale_, settings_, rate_, privacy_,
      social_, savedGames_, joinedLobby_, connectionFailed_;
};

// Puts the world's main camera at the pose at once, ending its move to another (nothing when either
// is missing).
void PlaceMenuCamera(engine::World& world, const engine::Transform* pose);

// The first `count` characters (code points) of a UTF-8 text.
std::string Utf8Prefix(std::string_view text, size_t count);

}  // namespace menus
