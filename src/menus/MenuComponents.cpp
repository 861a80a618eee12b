/*
 * Tells the component registry which menu types exist and which of their members can be filled by
 * name. RegisterMenuComponents is the single entry point; it registers the screens, panels and
 * widgets itself and hands the promotion types to a local helper. Each statement names one type
 * with Register and chains a Field call for each exposed member, pairing a string with a pointer
 * to that member. The strings are the link to the content, while the member pointers are checked
 * by the compiler, so a mistake in a string does not show up when building.
 */
#include "menus/MenuComponents.h"

#include "data/LocalizedLabel.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "menus/AdsWidget.h"
#include "menus/EnterPasswordPanel.h"
#include "menus/FreeMoneyScreen.h"
#include "menus/GameConnectionScreen.h"
#include "menus/GameTypeSelectScreen.h"
#include "menus/GunPropsWidget.h"
#include "menus/LoadSavedGameScreen.h"
#include "menus/LoadingScene.h"
#include "menus/MainMenuScreen.h"
#include "menus/NewGameBanner.h"
#include "menus/NewVersionChecker.h"
#include "menus/PlayerLevelWidget.h"
#include "menus/ReviewGameWidget.h"
#include "menus/SaveGamePanel.h"
#include "menus/ScreenManager.h"
#include "menus/SettingsScreen.h"
#include "menus/ShopController.h"
#include "menus/ShopScreen.h"
#include "menus/StoreScreen.h"

namespace menus {

namespace {

// The remote configuration's screens of the main menu.
void RegisterPromotionComponents(engine::ComponentRegistry& registry) {
  // The name linkLabel is used by several types in this file. Each Field call hangs on the
  // Register call of its own type, so the AdsWidget entry binds only AdsWidget's label.
  registry.Register<AdsWidget>("AdsWidget")
      .Field("container", &AdsWidget::container)
      .Field("window", &AdsWidget::window)
      .Field("closeButton", &AdsWidget::closeButton)
      .Field("linkLabel", &AdsWidget::linkLabel);

  // gameId and gameUrl are only starting values here: OnConfigsLoaded overwrites both whenever it
  // shows a banner. The two buttons have to be set before Awake, which subscribes to them once and
  // skips a missing one.
  registry.Register<NewGameBanner>("NewGameBanner")
      .Field("gameId", &NewGameBanner::gameId)
      .Field("gameUrl", &NewGameBanner::gameUrl)
      .Field("previewImage", &NewGameBanner::previewImage)
      .Field("gameTitle", &NewGameBanner::gameTitle)
      .Field("window", &NewGameBanner::window)
      .Field("tryButton", &NewGameBanner::tryButton)
      .Field("hideButton", &NewGameBanner::hideButton)
      .Field("linkLabel", &NewGameBanner::linkLabel);

  // This label is again a member of its own type; filling the banner's linkLabel does not fill
  // this one.
  registry.Register<NewVersionChecker>("NewVersionChecker")
      .Field("updateButton", &NewVersionChecker::updateButton)
      .Field("noThanksButton", &NewVersionChecker::noThanksButton)
      .Field("linkLabel", &NewVersionChecker::linkLabel);
}

}  // namespace

// Adding a public member to a menu class does not make it available by name: it also needs a Field
// line here, or it keeps its default from the header unless code sets it. Renaming a member breaks
// the build at its Field line, but the string beside it is a separate decision, since changing it
// also changes the name that content has to use.
void RegisterMenuComponents(engine::ComponentRegistry& registry) {
  // The menu's buttons reach other screens through these pointers and test them first. With
  // shopScreen, settingsScreen or loadSavedGameScreen unset, the matching main menu button opens
  // no screen; with gameConnectionScreen unset, OnMultiplayerButton returns before changing
  // anything.
  registry.Register<ScreenManager>("ScreenManager")
      .Field("currentScreen", &ScreenManager::currentScreen)
      .Field("mainMenuScreen", &ScreenManager::mainMenuScreen)
      .Field("gameTypeSelectScreen", &ScreenManager::gameTypeSelectScreen)
      .Field("gameConnectionScreen", &ScreenManager::gameConnectionScreen)
      .Field("settingsScreen", &ScreenManager::settingsScreen)
      .Field("shopScreen", &ScreenManager::shopScreen)
      .Field("bankScreen", &ScreenManager::bankScreen)
      .Field("freeMoneyScreen", &ScreenManager::freeMoneyScreen)
      .Field("loadSavedGameScreen", &ScreenManager::loadSavedGameScreen)
      .Field("loadingIndicator", &ScreenManager::loadingIndicator)
      .Field("notEnoughMoneyPanel", &ScreenManager::notEnoughMoneyPanel);

  // OnPrefabsLoaded destroys the object given as myWindow, so it must not be one that the menu
  // needs afterwards. menuSceneCanvas is only switched off and on.
  registry.Register<LoadingScene>("LoadingScene")
      .Field("myWindow", &LoadingScene::myWindow)
      .Field("menuSceneCanvas", &LoadingScene::menuSceneCanvas);

  // backButton is not declared in MainMenuScreen itself but inherited, and is named through the
  // derived class like the others. The buttons must be in place before Awake, where each is
  // subscribed once. autoJoinGameAfterConnection is public but has no entry: QuickPlay sets it
  // while the menu runs. gameVersion is a plain string among pointers, and Start copies it into
  // gameVersionLabel.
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
      .Field("socialButton", &MainMenuScreen::socialButton)
      .Field("savedGamesButton", &MainMenuScreen::savedGamesButton);

  // backButton is listed again for each screen type that offers it, because BaseScreen has no
  // registration in this function that could supply it. A new screen needs its own line for it.
  registry.Register<SettingsScreen>("SettingsScreen")
      .Field("backButton", &SettingsScreen::backButton)
      .Field("vibroToggle", &SettingsScreen::vibroToggle)
      .Field("nameInput", &SettingsScreen::nameInput)
      .Field("sensitivitySlider", &SettingsScreen::sensitivitySlider)
      .Field("volumeSlider", &SettingsScreen::volumeSlider)
      .Field("fullScreenToggle", &SettingsScreen::fullScreenToggle)
      .Field("keysList", &SettingsScreen::keysList);

  // The strings repeat the members' spelling exactly, avaiableRoomsScrollContent and the capital
  // in LoadingPanel included. Content written with a tidier spelling would name no field
  // registered here. The main menu opens this screen through ScreenManager's gameConnectionScreen,
  // after setting the team fight mode and, if the catalogue offers one, a random map.
  registry.Register<GameConnectionScreen>("GameConnectionScreen")
      .Field("backButton", &GameConnectionScreen::backButton)
      .Field("avaiableRoomsScrollContent", &GameConnectionScreen::avaiableRoomsScrollContent)
      .Field("listLength", &GameConnectionScreen::listLength)
      .Field("roomsPageIndexLbl", &GameConnectionScreen::roomsPageIndexLbl)
      .Field("maxRoomsCountLbl", &GameConnectionScreen::maxRoomsCountLbl)
      .Field("serviceDebugLog", &GameConnectionScreen::serviceDebugLog)
      .Field("LoadingPanel", &GameConnectionScreen::LoadingPanel)
      .Field("FailedToJoinRoomWindow", &GameConnectionScreen::FailedToJoinRoomWindow)
      .Field("roomPasswordWindow", &GameConnectionScreen::roomPasswordWindow)
      .Field("CameraPosForThisScreen", &GameConnectionScreen::CameraPosForThisScreen)
      .Field("nextPageButton", &GameConnectionScreen::nextPageButton)
      .Field("prevPageButton", &GameConnectionScreen::prevPageButton)
      .Field("joinRandomButton", &GameConnectionScreen::joinRandomButton)
      .Field("createGameButton", &GameConnectionScreen::createGameButton)
      .Field("cancelButton", &GameConnectionScreen::cancelButton)
      .Field("NewDeathmatchGamePanel", &GameConnectionScreen::NewDeathmatchGamePanel)
      .Field("NewTeamFightGamePanel", &GameConnectionScreen::NewTeamFightGamePanel)
      .Field("newDeathMatchGameNameInput", &GameConnectionScreen::newDeathMatchGameNameInput)
      .Field("newTFGameNameInput", &GameConnectionScreen::newTFGameNameInput)
      .Field("NewGameCreationFailedPanel", &GameConnectionScreen::NewGameCreationFailedPanel)
      .Field("newDeathmatchButton", &GameConnectionScreen::newDeathmatchButton)
      .Field("newTeamFightButton", &GameConnectionScreen::newTeamFightButton)
      .Field("quickCreateButtons", &GameConnectionScreen::quickCreateButtons)
      .Field("quickCancelButtons", &GameConnectionScreen::quickCancelButtons)
      .Field("teamAButton", &GameConnectionScreen::teamAButton)
      .Field("teamBButton", &GameConnectionScreen::teamBButton);

  // closeButton is also a field of AdsWidget and SaveGamePanel, and each type has to be given its
  // own button.
  registry.Register<EnterPasswordPanel>("EnterPasswordPanel")
      .Field("passInput", &EnterPasswordPanel::passInput)
      .Field("passwordIsIncorrect", &EnterPasswordPanel::passwordIsIncorrect)
      .Field("joinButton", &EnterPasswordPanel::joinButton)
      .Field("closeButton", &EnterPasswordPanel::closeButton);

  // teamFightButton is a field of MainMenuScreen too. The two are separate members, so a button
  // assigned to one type does nothing for the other.
  registry.Register<GameTypeSelectScreen>("GameTypeSelectScreen")
      .Field("backButton", &GameTypeSelectScreen::backButton)
      .Field("playersCount", &GameTypeSelectScreen::playersCount)
      .Field("playersCountLabel", &GameTypeSelectScreen::playersCountLabel)
      .Field("gameTitleInput", &GameTypeSelectScreen::gameTitleInput)
      .Field("passwordInput", &GameTypeSelectScreen::passwordInput)
      .Field("mapsContainer", &GameTypeSelectScreen::mapsContainer)
      .Field("pvpButton", &GameTypeSelectScreen::pvpButton)
      .Field("teamFightButton", &GameTypeSelectScreen::teamFightButton)
      .Field("battleRoyalePvPButton", &GameTypeSelectScreen::battleRoyalePvPButton)
      .Field("battleRoyaleTeamsButton", &GameTypeSelectScreen::battleRoyaleTeamsButton)
      .Field("plusButton", &GameTypeSelectScreen::plusButton)
      .Field("minusButton", &GameTypeSelectScreen::minusButton)
      .Field("createButton", &GameTypeSelectScreen::createButton);

  // This type and ShopScreen are registered separately, and content that needs both must describe
  // both. The main menu does not reach the controller through a field: OnShow asks
  // ShopController::instance and has it create the menu player, or skips that step when there is
  // none. shopBogyguardPivot is spelled as the member is.
  registry.Register<ShopController>("ShopController")
      .Field("scrollViewContent", &ShopController::scrollViewContent)
      .Field("tabButtons", &ShopController::tabButtons)
      .Field("BuyButton", &ShopController::BuyButton)
      .Field("ApplyButton", &ShopController::ApplyButton)
      .Field("ApplyBtnLabel", &ShopController::ApplyBtnLabel)
      .Field("BalanceLabel", &ShopController::BalanceLabel)
      .Field("PriceLabel", &ShopController::PriceLabel)
      .Field("noticeLabel", &ShopController::noticeLabel)
      .Field("NotEnoughMoneyPanel", &ShopController::NotEnoughMoneyPanel)
      .Field("notEnoughMoneyOkButton", &ShopController::notEnoughMoneyOkButton)
      .Field("menuPlayerPivot", &ShopController::menuPlayerPivot)
      .Field("shopCarPivot", &ShopController::shopCarPivot)
      .Field("shopPetPivot", &ShopController::shopPetPivot)
      .Field("shopBogyguardPivot", &ShopController::shopBogyguardPivot)
      .Field("mainCamPosForGeneralMode", &ShopController::mainCamPosForGeneralMode)
      .Field("mainCamPosForVehicleMode", &ShopController::mainCamPosForVehicleMode)
      .Field("mainCamPosForGuardMode", &ShopController::mainCamPosForGuardMode)
      .Field("gunPropsWidget", &ShopController::gunPropsWidget)
      .Field("goToBankBtn", &ShopController::goToBankBtn);

  // CameraPosForThisScreen appears on three types, this one, MainMenuScreen and
  // GameConnectionScreen, each with its own pose. On the main menu an unset pose is allowed, since
  // PlaceMenuCamera then leaves the camera where it is.
  registry.Register<ShopScreen>("ShopScreen")
      .Field("backButton", &ShopScreen::backButton)
      .Field("CameraPosForThisScreen", &ShopScreen::CameraPosForThisScreen)
      .Field("freeCoinsButton", &ShopScreen::freeCoinsButton);

  // ScreenManager has no field spelled after this type, so follow the declared types of its
  // members, not these strings, to find how the screen is reached.
  registry.Register<StoreScreen>("StoreScreen")
      .Field("backButton", &StoreScreen::backButton)
      .Field("balanceCountLabel", &StoreScreen::balanceCountLabel)
      .Field("NoAdsButton", &StoreScreen::NoAdsButton)
      .Field("packsList", &StoreScreen::packsList);

  registry.Register<FreeMoneyScreen>("FreeMoneyScreen")
      .Field("backButton", &FreeMoneyScreen::backButton)
      .Field("watchVideoButton", &FreeMoneyScreen::watchVideoButton);

  // accurancy is the member's own spelling; correcting only the string would detach content that
  // uses the present one.
  registry.Register<GunPropsWidget>("GunPropsWidget")
      .Field("gunTitle", &GunPropsWidget::gunTitle)
      .Field("currentLevel", &GunPropsWidget::currentLevel)
      .Field("damage", &GunPropsWidget::damage)
      .Field("accurancy", &GunPropsWidget::accurancy)
      .Field("upgButton", &GunPropsWidget::upgButton);

  registry.Register<PlayerLevelWidget>("PlayerLevelWidget")
      .Field("playerLevelLabel", &PlayerLevelWidget::playerLevelLabel)
      .Field("progressLine", &PlayerLevelWidget::progressLine);

  // askingLauchPeriod likewise follows its member letter for letter.
  registry.Register<ReviewGameWidget>("ReviewGameWidget")
      .Field("askingLauchPeriod", &ReviewGameWidget::askingLauchPeriod)
      .Field("window", &ReviewGameWidget::window)
      .Field("yesButton", &ReviewGameWidget::yesButton)
      .Field("laterButton", &ReviewGameWidget::laterButton)
      .Field("neverButton", &ReviewGameWidget::neverButton)
      .Field("linkLabel", &ReviewGameWidget::linkLabel);

  // The public rows vector has no entry because UpdateList empties and refills it on each showing.
  // Without a container the list stays empty, and without a messageLabel refusals reach only the
  // log.
  registry.Register<LoadSavedGameScreen>("LoadSavedGameScreen")
      .Field("backButton", &LoadSavedGameScreen::backButton)
      .Field("container", &LoadSavedGameScreen::container)
      .Field("messageLabel", &LoadSavedGameScreen::messageLabel);

  // messageLabel and closeButton are this panel's own members, apart from those of the same name
  // in other types.
  registry.Register<SaveGamePanel>("SaveGamePanel")
      .Field("openButton", &SaveGamePanel::openButton)
      .Field("form", &SaveGamePanel::form)
      .Field("gameNameInput", &SaveGamePanel::gameNameInput)
      .Field("saveButton", &SaveGamePanel::saveButton)
      .Field("closeButton", &SaveGamePanel::closeButton)
      .Field("messageLabel", &SaveGamePanel::messageLabel);

  // The helper is local to this file, so this call is the only way its three types get into the
  // registry.
  RegisterPromotionComponents(registry);
}

}  // namespace menus
