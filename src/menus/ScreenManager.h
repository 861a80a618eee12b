#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {
class GameObject;
}

namespace menus {

class BaseScreen;

// The menu scene's screens, of which one is current, and the overlays over them. It is the world's
// instance while it lives; a later manager takes the place once the old one is gone.
//
// The menu plays only in worlds that ask for it with the setting "menu.screens" = "1" (the window of
// `rooster`, the menu tests): elsewhere (headless clients, bots, the simulations) the scene is opened
// for its program-wide objects only, and the manager switches its own object off as it wakes, so
// that no screen wakes.
class ScreenManager : public engine::Component {
 public:
  static constexpr std::string_view SCREENS_SETTING = "menu.screens";

  static ScreenManager* instance(engine::World& world = engine::World::Current());
  // The world asks for the menu's screens.
  static bool ScreensWanted(const engine::World& world);

  BaseScreen* currentScreen = nullptr;
  BaseScreen* mainMenuScreen = nullptr;
  BaseScreen* gameTypeSelectScreen = nullptr;
  BaseScreen* gameConnectionScreen = nullptr;
  BaseScreen* settingsScreen = nullptr;
  BaseScreen* shopScreen = nullptr;
  BaseScreen* bankScreen = nullptr;  // the coin store
  BaseScreen* freeMoneyScreen = nullptr;
  BaseScreen* loadSavedGameScreen = nullptr;  // the saved sandbox layouts
  engine::GameObject* loadingIndicator = nullptr;
  engine::GameObject* notEnoughMoneyPanel = nullptr;

  void Awake() override;

  // The screen remembers the current one as its previous screen, the current one hides, the screen
  // shows and becomes current.
  void ShowScreen(BaseScreen& screen);
  // The screen hides and its previous screen shows and becomes current.
  void HideScreen(BaseScreen& screen);
  void ShowLoading(bool show);
  void ShowNotEnoughMoneyPanel(bool show);
  bool IsInMenuScene() const;
  bool IsINMainMenu() const;
  // The screen on the object named name + "Screen" among the manager's ("Shop": shopScreen); null
  // when none is.
  BaseScreen* ScreenNamed(std::string_view name) const;
};

}  // namespace menus
