#include "menus/MenuComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "menus/LoadingScene.h"
#include "menus/MainMenuScreen.h"
#include "menus/PlayerLevelWidget.h"
#include "menus/ReviewGameWidget.h"
#include "menus/ScreenManager.h"
#include "menus/SettingsScreen.h"

namespace menus {

void RegisterMenuComponents(engine::ComponentRegistry& registry) {
  registry.Register<ScreenManager>("ScreenManager")
      .Field("currentScreen", &ScreenManager::currentScreen)
      .Field("mainMenuScreen", &ScreenManager::mainMenuScreen)
      .Field("gameTypeSelectScreen", &ScreenManager::gameTypeSelectScreen)
      .Field("gameConnectionScreen", &ScreenManager::gameConnectionScreen)
      .Field("settingsScreen", &ScreenManager::settingsScreen)
      .Field("shopScreen", &ScreenManager::shopScreen)
      .Field("loadingIndicator", &ScreenManager::loadingIndicator)
      .Field("notEnoughMoneyPanel", &ScreenManager::notEnoughMoneyPanel);

  registry.Register<LoadingScene>("LoadingScene")
      .Field("myWindow", &LoadingScene::myWindow)
      .Field("menuSceneCanvas", &LoadingScene::menuSceneCanvas);

  registry.Register<MainMenuScreen>("MainMenuScreen")
      .Field("backButton", &MainMenuScreen::backButton)
      .Field("CameraPosForThisScreen", &MainMenuScreen::CameraPosForThisScreen)
      .Field("playerNameInput", &MainMenuScreen::playerNameInput)
      .Field("playerNamePlaceHolder", &MainMenuScreen::playerNamePlaceHolder)
      .Field("gameVersionLabel", &MainMenuScreen::gameVersionLabel)
      .Field("gameVersion", &MainMenuScreen::gameVersion)
      .Field("threeDTitle", &MainMenuScreen::threeDTitle)
      .Field("linkLabel", &MainMenuScreen::linkLabel)
      .Field("shopButton", &MainMenuScreen::shopButton)
      .Field("multiplayerButton", &MainMenuScreen::multiplayerButton)
      .Field("teamFightButton", &MainMenuScreen::teamFightButton)
      .Field("battleRoyaleButton", &MainMenuScreen::battleRoyaleButton)
      .Field("settingsButton", &MainMenuScreen::settingsButton)
      .Field("rateButton", &MainMenuScreen::rateButton)
      .Field("privacyButton", &MainMenuScreen::privacyButton)
      .Field("socialButton", &MainMenuScreen::socialButton);

  registry.Register<SettingsScreen>("SettingsScreen")
      .Field("backButton", &SettingsScreen::backButton)
      .Field("vibroToggle", &SettingsScreen::vibroToggle)
      .Field("nameInput", &SettingsScreen::nameInput)
      .Field("sensitivitySlider", &SettingsScreen::sensitivitySlider)
      .Field("volumeSlider", &SettingsScreen::volumeSlider)
      .Field("fullScreenToggle", &SettingsScreen::fullScreenToggle)
      .Field("keysList", &SettingsScreen::keysList);

  registry.Register<PlayerLevelWidget>("PlayerLevelWidget")
      .Field("playerLevelLabel", &PlayerLevelWidget::playerLevelLabel)
      .Field("progressLine", &PlayerLevelWidget::progressLine);

  registry.Register<ReviewGameWidget>("ReviewGameWidget")
      .Field("askingLauchPeriod", &ReviewGameWidget::askingLauchPeriod)
      .Field("window", &ReviewGameWidget::window)
      .Field("yesButton", &ReviewGameWidget::yesButton)
      .Field("laterButton", &ReviewGameWidget::laterButton)
      .Field("neverButton", &ReviewGameWidget::neverButton)
      .Field("linkLabel", &ReviewGameWidget::linkLabel);
}

}  // namespace menus
