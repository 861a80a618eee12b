/*
 * Moves the menu between screens by linking each one shown to the screen it replaced. ShowScreen
 * stores that link in the screen itself and HideScreen follows it back, so the path back is a
 * chain through previousScreen, with currentScreen at its end. Awake decides first whether this
 * world has menu screens at all, and only then registers the manager and applies the desktop
 * settings.
 */
#include "menus/ScreenManager.h"

#include <string>

#include "engine/GameObject.h"
#include "menus/BaseScreen.h"
#include "menus/DesktopSettings.h"
#include "net/MultiplayerController.h"

namespace menus {

ScreenManager* ScreenManager::instance(engine::World& world) {
  return world.Singleton<ScreenManager>();
}

bool ScreenManager::ScreensWanted(const engine::World& world) {
  const std::string value = world.Setting(SCREENS_SETTING);
  // Only these two exact spellings count; an empty value or "True" leaves the screens off.
  return value == "1" || value == "true";
}

void ScreenManager::Awake() {
  engine::World& w = world();
  if (!ScreensWanted(w)) {
    gameObject().SetActive(false);
    return;
  }
  // A failed registration is only logged: this manager stays active and still applies the
  // settings.
  if (!w.RegisterSingleton<ScreenManager>(*this)) {
    w.logger().Write(engine::LogLevel::Warning, "ScreenManager on \"" + gameObject().name() +
                                                    "\": another screen manager is live in this world");
  }
  DesktopSettings::Apply(w);
}

void ScreenManager::ShowScreen(BaseScreen& screen) {
  // Showing the current screen again would make it its own previous screen, and hiding it would
  // then lead back to itself.
  if (&screen == currentScreen) return;
  screen.previousScreen = currentScreen;
  if (currentScreen) currentScreen->Hide();
  screen.Show();
  // Set after Show, so code that Show runs still finds the old screen here.
  currentScreen = &screen;
}

void ScreenManager::HideScreen(BaseScreen& screen) {
  screen.Hide();
  BaseScreen* previous = screen.previousScreen;
  if (previous) previous->Show();
  // Becomes null when the hidden screen had no previous one.
  currentScreen = previous;
}

void ScreenManager::ShowLoading(bool show) {
  if (loadingIndicator) loadingIndicator->SetActive(show);
}

void ScreenManager::ShowNotEnoughMoneyPanel(bool show) {
  if (notEnoughMoneyPanel) notEnoughMoneyPanel->SetActive(show);
}

bool ScreenManager::IsInMenuScene() const {
  return world().sceneName() == net::MultiplayerController::MENU_SCENE;
}

bool ScreenManager::IsINMainMenu() const {
  // The first test keeps two null pointers from passing as the main menu.
  return currentScreen && currentScreen == mainMenuScreen;
}

BaseScreen* ScreenManager::ScreenNamed(std::string_view name) const {
  const std::string objectName = std::string(name) + "Screen";
  // Empty slots are skipped, and a screen held in none of these eight is not found.
  for (BaseScreen* screen : {mainMenuScreen, gameTypeSelectScreen, gameConnectionScreen, settingsScreen,
                             shopScreen, bankScreen, freeMoneyScreen, loadSavedGameScreen}) {
    if (screen && screen->gameObject().name() == objectName) return screen;
  }
  return nullptr;
}

}  // namespace menus
