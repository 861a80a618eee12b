/*
 * Checks the main menu and the settings screen by what a player does and sees, from the first
 * loading window to a quick-play match and back. Except for one test that builds a bare
 * simulation, each test works in a MenuRoom of its own, so stored values carry over only between
 * openings of the menu within that room. Values the menu should read on opening are put into the
 * store or the settings first. Results are then read from the widgets and from where the screens
 * pass them on: the store, the world's settings, the audio and the network client.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/DataModel.h"
#include "data/StatisticsManager.h"
#include "data/StorageController.h"
#include "data/StoreKeys.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "match/GameController.h"
#include "menus/DesktopSettings.h"
#include "menus/MainMenuScreen.h"
#include "menus/MenuRoom.h"
#include "service/client/NetworkClient.h"

namespace menutest {
namespace {

using data::StoreKeys;

// Loads the scene directly and looks at once, because the loading window is there only until
// InMainMenu has let the world reach the menu.
TEST(MainMenuTest, TheLoadingWindowCoversTheMenuUntilTheCatalogueIsReadyAndOnlyOnTheFirstOpening) {
  MenuRoom room;
  room.World().LoadScene("MainMenu");
  EXPECT_TRUE(room.Shows("Menu/LoadingWindow"));
  EXPECT_FALSE(room.Shows(MAIN + "TeamFightButton"));
  ASSERT_TRUE(room.InMainMenu());
  EXPECT_TRUE(data::DataModel::isPrefabsLoaded(room.World()));
  // The window's object must be gone altogether, not merely hidden.
  EXPECT_EQ(engine::Ui::FindObject(room.World(), "Menu/LoadingWindow"), nullptr);
  EXPECT_TRUE(room.Shows(MAIN + "TeamFightButton"));

  // The catalogue is already loaded in this world, so the buttons must show right after the load,
  // with no time run in between.
  room.World().LoadScene("MainMenu");
  EXPECT_FALSE(room.Shows("Menu/LoadingWindow"));
  EXPECT_TRUE(room.Shows(MAIN + "TeamFightButton"));
}

// Builds the simulation without MenuRoom: the prepare step only readies the game world and does
// not ask for the menu. Loading the scene must then make no screen manager and no buttons, while
// the multiplayer controller still has to exist.
TEST(MainMenuTest, WorldsThatDoNotAskForTheMenuOpenTheSceneForItsProgramWideObjectsOnly) {
  sim::SimulationOptions options;
  options.clients = 1;
  options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
  sim::Simulation quiet(options);
  quiet.World(0).LoadScene("MainMenu");
  quiet.RunFor(0.5);
  EXPECT_EQ(menus::ScreenManager::instance(quiet.World(0)), nullptr);
  EXPECT_FALSE(engine::UiDriver(quiet.World(0)).IsVisible(MAIN + "TeamFightButton"));
  EXPECT_NE(net::MultiplayerController::instance(quiet.World(0)), nullptr);
}

TEST(MainMenuTest, TheNicknameFieldShowsTheStoredNameCutToThirteenCharactersAndStoresWhatIsTyped) {
  MenuRoom room;
  room.Store().SetString(StoreKeys::PLAYER_NAME, "Chanticleer1234X");  // 16 characters
  ASSERT_TRUE(room.OpenMenu());
  // The first 13 of the 16 characters remain, and the cut name is also written back, so the store
  // and the field agree as soon as the menu is open.
  EXPECT_EQ(room.Ui().TextOf(MAIN + "NameInput"), "Chanticleer12");
  EXPECT_EQ(room.Store().GetString(StoreKeys::PLAYER_NAME), "Chanticleer12");
  EXPECT_FALSE(room.Shows(MAIN + "NameInput/Placeholder"));

  ASSERT_TRUE(room.Ui().Type(MAIN + "NameInput", "Petya"));
  EXPECT_EQ(room.Store().GetString(StoreKeys::PLAYER_NAME), "Petya");
  // An emptied field stores nothing; a long name in the field is cut by it.
  ASSERT_TRUE(room.Ui().Type(MAIN + "NameInput", ""));
  EXPECT_EQ(room.Store().GetString(StoreKeys::PLAYER_NAME), "Petya");
  // Calls the handler directly, past the field's own limit, to check that the handler cuts too.
  // The name has 20 Cyrillic letters and 13 are kept; as each takes two bytes in UTF-8, a cut by
  // bytes would give a shorter name or split a letter.
  auto& screen = *room.Screens().mainMenuScreen->GetComponent<menus::MainMenuScreen>();
  screen.OnNameEdited("ПетухПетухПетухПетух");
  EXPECT_EQ(room.Store().GetString(StoreKeys::PLAYER_NAME), "ПетухПетухПет");
}

TEST(MainMenuTest, TheLevelBarStandsAtTheShareOfTheLevelsExperienceLessOneWidth) {
  MenuRoom room;
  ASSERT_TRUE(room.OpenMenu());
  // Adds only what is missing, so the total is exactly 25 whatever the player started with.
  data::StatisticsManager::AddExp(25 - data::DataModel::PlayerExp(room.World()), room.World());
  room.sim.Step();
  EXPECT_EQ(room.Ui().TextOf(MAIN + "LevelWidget/Level"), "2");
  const auto* bar = engine::Ui::Find(room.World(), MAIN + "LevelWidget/BarArea/Bar");
  ASSERT_NE(bar, nullptr);
  // The bar is moved, not resized. At 25 of 40 the share is 0.625, so it stands 0.375 of its width
  // to the left of its full position: a bar 200 wide would be at -75.
  EXPECT_FLOAT_EQ(bar->anchoredPosition.x, 25.0f / 40.0f * bar->sizeDelta.x - bar->sizeDelta.x);
}

// Changes each setting through its widget and checks both places it goes to where there are two:
// the store, which keeps it for later openings, and the running world, which uses it at once. The
// scene is then loaded again to see that the widgets start from the stored values.
TEST(MainMenuTest, TheSettingsScreenStoresEveryChangeAndItsBackButtonReturnsToTheMainMenu) {
  MenuRoom room;
  ASSERT_TRUE(room.OpenMenu());
  ASSERT_TRUE(room.Click(MAIN + "SettingsButton"));
  EXPECT_TRUE(room.Shows(SETTINGS + "VibroToggle"));
  EXPECT_FALSE(room.Shows(MAIN + "TeamFightButton"));
  EXPECT_EQ(room.Screens().currentScreen, room.Screens().settingsScreen);

  engine::UiDriver ui = room.Ui();
  ASSERT_TRUE(ui.SetToggle(SETTINGS + "VibroToggle", false));
  EXPECT_EQ(room.Store().GetInt(StoreKeys::IS_VIBRO_ALLOWED), 0);
  ASSERT_TRUE(ui.SetSlider(SETTINGS + "SensitivitySlider", 2.5f));
  EXPECT_FLOAT_EQ(room.Store().GetFloat(menus::DesktopSettings::SENSITIVITY_KEY), 2.5f);
  // World settings are text, so the number is parsed before it is compared.
  EXPECT_FLOAT_EQ(std::stof(room.World().Setting(menus::DesktopSettings::SENSITIVITY_SETTING)), 2.5f);
  ASSERT_TRUE(ui.SetSlider(SETTINGS + "VolumeSlider", 0.25f));
  EXPECT_FLOAT_EQ(room.World().Get<engine::Audio>().masterVolume(), 0.25f);
  ASSERT_TRUE(ui.SetToggle(SETTINGS + "FullScreenToggle", true));
  EXPECT_EQ(room.Store().GetInt(menus::DesktopSettings::WINDOW_MODE_KEY), 1);
  EXPECT_EQ(room.World().Setting(menus::DesktopSettings::FULL_SCREEN_SETTING), "1");

  // The fifth row is the jump key: a new key is stored and handed to the match; an emptied one is refused.
  const std::string jump = SETTINGS + "Keys/List/Row4/";
  EXPECT_EQ(ui.TextOf(jump + "Action"), "jump");
  EXPECT_EQ(ui.TextOf(jump + "Key"), "Space");
  ASSERT_TRUE(ui.Type(jump + "Key", "K"));
  EXPECT_EQ(room.Store().GetString(menus::DesktopSettings::KeyStoreKey("jump")), "K");
  EXPECT_EQ(room.World().Setting("keys.jump"), "K");
  ASSERT_TRUE(ui.Type(jump + "Key", ""));
  // The field falls back to the last accepted key instead of staying empty.
  EXPECT_EQ(ui.TextOf(jump + "Key"), "K");

  ASSERT_TRUE(ui.Type(SETTINGS + "NameInput", "Kukareku"));
  EXPECT_EQ(room.Store().GetString(StoreKeys::PLAYER_NAME), "Kukareku");
  ASSERT_TRUE(room.Click(SETTINGS + "BackButton"));
  EXPECT_TRUE(room.Shows(MAIN + "TeamFightButton"));
  EXPECT_FALSE(room.Shows(SETTINGS + "VibroToggle"));
  EXPECT_TRUE(room.Screens().IsINMainMenu());

  // Kept for the next run of the game: a new menu shows the stored values.
  room.World().LoadScene("MainMenu");
  ASSERT_TRUE(room.InMainMenu());
  ASSERT_TRUE(room.Click(MAIN + "SettingsButton"));
  EXPECT_FALSE(
      engine::Ui::Find(room.World(), SETTINGS + "VibroToggle")->GetComponent<engine::Toggle>()->isOn());
  EXPECT_EQ(room.Ui().TextOf(SETTINGS + "Keys/List/Row4/Key"), "K");
  EXPECT_EQ(room.Ui().TextOf(SETTINGS + "NameInput"), "Kukareku");
}

// Emptying the field and leaving the screen differ: the edit alone keeps the old name, while the
// back button stores whatever the field holds, even nothing.
TEST(MainMenuTest, LeavingTheSettingsStoresTheNicknameFieldEvenEmpty) {
  MenuRoom room;
  room.Store().SetString(StoreKeys::PLAYER_NAME, "Ryaba");
  ASSERT_TRUE(room.OpenMenu());
  ASSERT_TRUE(room.Click(MAIN + "SettingsButton"));
  ASSERT_TRUE(room.Ui().Type(SETTINGS + "NameInput", ""));
  EXPECT_EQ(room.Store().GetString(StoreKeys::PLAYER_NAME), "Ryaba");
  ASSERT_TRUE(room.Click(SETTINGS + "BackButton"));
  EXPECT_EQ(room.Store().GetString(StoreKeys::PLAYER_NAME), "");
}

// Every OpenMenu in the one room counts as an entry, because the launch counter lives in the
// store. The test first records on which of ten entries the window shows, then tries its two
// answers.
TEST(MainMenuTest, TheRatePromptComesOnEveryFifthEntryUntilThePlayerSaysNever) {
  MenuRoom room;
  const std::string window = MAIN + "RateWidget/Window";
  std::vector<int> shownOn;
  for (int entry = 1; entry <= 10; ++entry) {
    ASSERT_TRUE(room.OpenMenu());
    room.sim.RunFor(0.1);
    if (room.Shows(window)) shownOn.push_back(entry);
  }
  EXPECT_EQ(shownOn, (std::vector<int>{5, 10}));
  EXPECT_EQ(room.Store().GetInt(StoreKeys::MENU_LAUNCHES_COUNT), 10);

  // The window is still open from the tenth entry, so it can be answered without opening the menu
  // again.
  ASSERT_TRUE(room.Click(window + "/YesButton"));
  EXPECT_FALSE(room.Shows(window));
  EXPECT_EQ(room.Ui().TextOf(MAIN + "Link"),
            "Open " + data::DataModel::instance(room.World())->gameUrlAndroid);

  // Puts the counter one short of five, so the next entry is the fifth. The window must come back,
  // which shows that the earlier yes did not end the prompts.
  room.Store().SetInt(StoreKeys::MENU_LAUNCHES_COUNT, 4);
  ASSERT_TRUE(room.OpenMenu());
  room.sim.RunFor(0.1);
  ASSERT_TRUE(room.Shows(window));
  ASSERT_TRUE(room.Click(window + "/NeverButton"));
  EXPECT_EQ(room.Store().GetInt(StoreKeys::NEVER_ASK_RATE), 1);
  // Five more entries would bring the counter to ten, the next time the window is due, so this
  // many are needed to show that it stays away.
  for (int entry = 0; entry < 5; ++entry) {
    ASSERT_TRUE(room.OpenMenu());
    room.sim.RunFor(0.1);
    EXPECT_FALSE(room.Shows(window));
  }
  // Once the player has said never, entries are no longer counted: the counter went from 4 to 5 on
  // the prompted entry and stays there.
  EXPECT_EQ(room.Store().GetInt(StoreKeys::MENU_LAUNCHES_COUNT), 5);
}

// Captions by key follow the interface's language; captions without a key carry their own texts, which
// follow the device's language.
TEST(MainMenuTest, TheMenusCaptionsComeInTheLanguageOfTheirKindOfLabel) {
  // An empty chosen language means the game has none set, and the device's language decides. In
  // the last two rows the two differ, and the chosen one is expected for all four captions.
  const struct {
    const char* device;
    const char* chosen;
    const char* shop;
    const char* rooms;
    const char* settings;
    const char* nickname;
  } cases[] = {
      {"English", "", "Shop", "Rooms", "Settings", "Nickname"},
      {"Russian", "", "Магазин", "Комнаты", "Настройки", "Имя"},
      {"English", "Russian", "Магазин", "Комнаты", "Настройки", "Имя"},
      {"Russian", "English", "Shop", "Rooms", "Settings", "Nickname"},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> settings{{"device.language", c.device}};
    // The setting is left out when nothing is chosen, rather than passed as an empty name.
    if (*c.chosen) settings["game.language"] = c.chosen;
    // The languages are given when the room is built, so every case needs a room of its own.
    MenuRoom room(1, settings);
    ASSERT_TRUE(room.OpenMenu());
    const std::string label = std::string(c.device) + "/" + c.chosen;
    EXPECT_EQ(room.Ui().TextOf(MAIN + "ShopButton"), c.shop) << label;
    EXPECT_EQ(room.Ui().TextOf(MAIN + "MultiplayerButton"), c.rooms) << label;
    EXPECT_EQ(room.Ui().TextOf(MAIN + "SettingsButton"), c.settings) << label;
    EXPECT_EQ(room.Ui().TextOf(MAIN + "NameCaption"), c.nickname) << label;
  }
}

TEST(MainMenuTest, TheLinksAreShownAsText) {
  // The social page's address comes from a setting, while the other two are read from the
  // catalogue.
  MenuRoom room(1, {{"menu.socialPage", "https://roosterarena.example/social"}});
  ASSERT_TRUE(room.OpenMenu());
  const data::DataModel& catalog = *data::DataModel::instance(room.World());
  const struct {
    const char* button;
    std::string address;
  } cases[] = {{"RateButton", catalog.gameUrlAndroid},
               {"PrivacyButton", catalog.privacyPolicyUrl},
               {"SocialButton", "https://roosterarena.example/social"}};
  // The buttons share one text widget, so each click must replace the address left by the one
  // before.
  for (const auto& c : cases) {
    ASSERT_TRUE(room.Click(MAIN + "Links/" + c.button)) << c.button;
    EXPECT_EQ(room.Ui().TextOf(MAIN + "Link"), "Open " + c.address) << c.button;
  }
}

// Quick play per mode: the menu connects, joins a random room of the mode, the match scene loads; the
// way back from the match ends in the main menu, offline.
class QuickPlayTest : public ::testing::TestWithParam<std::pair<const char*, core::GameMode>> {};

// Follows one match from the button to the way back. The steps finish at different times, so each
// is waited for by its own condition instead of a fixed delay.
TEST_P(QuickPlayTest, TheButtonPlaysAMatchOfItsModeAndTheMenuComesBackOffline) {
  const auto [button, mode] = GetParam();
  MenuRoom room;
  ASSERT_TRUE(room.OpenMenu());
  ASSERT_TRUE(room.Click(MAIN + button));
  EXPECT_TRUE(room.Shows("Menu/Canvas/LoadingIndicator"));
  service::NetworkClient& client = room.sim.Client(0);
  // Being in the room is not enough: the scene must also have changed, or the checks could run
  // while the menu is still open.
  ASSERT_TRUE(room.sim.RunUntil([&] { return client.InRoom() && room.World().sceneName() != "MainMenu"; }));
  EXPECT_EQ(net::MultiplayerController::gameType(room.World()), mode);
  // The room carries its mode as one byte among its properties, so this checks what was set on the
  // room and not only what this client remembers.
  const auto roomMode = net::MultiplayerController::ReadByteProperty(client.CurrentRoom()->properties, "md");
  EXPECT_EQ(roomMode, static_cast<uint8_t>(mode));

  // The new scene may be there before its game controller, which is needed to leave the match.
  ASSERT_TRUE(room.sim.RunUntil([&] { return match::GameController::instance(room.World()) != nullptr; }));
  match::GameController::instance(room.World())->GoToMainMenu();
  ASSERT_TRUE(room.InMainMenu(0, 10));
  // The menu can be back before the connection is closed, so the disconnect is waited for
  // separately.
  ASSERT_TRUE(room.sim.RunUntil([&] { return client.State() == service::ClientState::Disconnected; }));
  EXPECT_FALSE(room.Shows("Menu/LoadingWindow"));
  EXPECT_FALSE(room.Shows("Menu/Canvas/LoadingIndicator"));
}

// Each pair of a button and its mode makes a test of its own.
INSTANTIATE_TEST_SUITE_P(Modes, QuickPlayTest,
                         ::testing::Values(std::pair{"TeamFightButton", core::GameMode::TeamFight},
                                           std::pair{"BattleRoyaleButton", core::GameMode::BattleRoyalePvP}));

TEST(MainMenuTest, AQuickPlayTheRelayRefusesHidesTheLoadingOverlayAndStaysInTheMenu) {
  MenuRoom room;
  ASSERT_TRUE(room.OpenMenu());
  // Has to be set before the click, since it is the click that starts the connection.
  room.Connection().serviceGameVersion = 2;  // a version the relay does not serve
  ASSERT_TRUE(room.Click(MAIN + "TeamFightButton"));
  // The overlay must be seen first; otherwise the wait below would end at once and prove nothing
  // about the refusal.
  EXPECT_TRUE(room.Shows("Menu/Canvas/LoadingIndicator"));
  ASSERT_TRUE(room.sim.RunUntil([&] { return !room.Shows("Menu/Canvas/LoadingIndicator"); }, 30));
  EXPECT_TRUE(room.Screens().IsINMainMenu());
  EXPECT_FALSE(room.sim.Client(0).InRoom());
}

}  // namespace
}  // namespace menutest
