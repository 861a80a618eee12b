/*
 * Plays the room browser and the creation screen with several simulated clients on one relay, and
 * checks both the interface and the rooms that result. Client 0 is mostly the player at the menu,
 * while the others create rooms directly on their connections or, in two tests, use a menu of
 * their own. What one client does reaches another only as the simulation runs, so tests wait with
 * RunUntil for a state and use RunFor where the elapsed time itself matters. OpenBrowser is the
 * usual start: it opens the menu, enters the browser and waits for the lobby and its list.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/MapID.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Ui.h"
#include "menus/GameConnectionScreen.h"
#include "menus/MenuRoom.h"
#include "service/client/NetworkClient.h"

namespace menutest {
namespace {

using net::MultiplayerController;

// A room as another client's menu would create it, straight on that client's connection.
service::RoomOptions RoomOfMode(core::GameMode mode, uint8_t maxPlayers = 10,
                                const std::string& password = "") {
  // With maxPlayers at 1 the room is full as soon as its creator is in it. An empty password is
  // still set as a property.
  service::RoomOptions options;
  options.maxPlayers = maxPlayers;
  options.properties.Set(MultiplayerController::MODE_KEY, static_cast<uint8_t>(mode));
  options.properties.Set(MultiplayerController::MAP_KEY, static_cast<uint8_t>(data::MapID::Dust2));
  options.properties.Set(MultiplayerController::PASSWORD_KEY, password);
  options.lobbyKeys = {MultiplayerController::MODE_KEY, MultiplayerController::MAP_KEY,
                       MultiplayerController::PASSWORD_KEY};
  return options;
}

// Counts the rows of the page on show in world 0, not all rooms of the lobby. The menu scene has
// to be loaded, as the list is used without a check.
size_t Rows(MenuRoom& room) {
  return engine::Ui::FindObject(room.World(), ROOMS + "Rooms")
      ->GetComponent<engine::ScrollList>()
      ->rowCount();
}

// Client 0 opens the room browser and waits for the lobby's list.
bool OpenBrowser(MenuRoom& room) {
  if (!room.OpenMenu() || !room.Click(MAIN + "MultiplayerButton")) return false;
  // The lobby state is awaited first, so that a hidden panel cannot pass for a finished list while
  // the client is still connecting.
  return room.sim.RunUntil([&] { return room.sim.Client(0).State() == service::ClientState::InLobby; }) &&
         room.sim.RunUntil([&] { return !room.Shows(ROOMS + "LoadingPanel"); });
}

TEST(RoomBrowserTest, ARoomCreatedWithAPasswordIsJoinedOnlyWithIt) {
  MenuRoom room(2);
  // Client 0 creates a team fight for four on the creation screen.
  ASSERT_TRUE(OpenBrowser(room));
  // The browser stands on team fight, but the creation screen starts on deathmatch, so the mode
  // still has to be clicked there.
  EXPECT_EQ(MultiplayerController::gameType(room.World(0)), core::GameMode::TeamFight);
  ASSERT_TRUE(room.Click(ROOMS + "CreateGameButton"));
  ASSERT_TRUE(room.Click(CREATE + "Modes/TeamFight"));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(room.Click(CREATE + "Players/Minus"));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(room.Click(CREATE + "Players/Plus"));
  // Six steps down and two up have to show 6, and the same number must arrive in the room's
  // maxPlayers below.
  EXPECT_EQ(room.Ui().TextOf(CREATE + "Players/Count"), "6");
  ASSERT_TRUE(room.Click(CREATE + "Maps/Row1"));
  ASSERT_TRUE(room.Ui().Type(CREATE + "TitleInput", "Secret coop of the brave roosters"));
  ASSERT_TRUE(room.Ui().Type(CREATE + "PasswordInput", "cluck"));
  ASSERT_TRUE(room.Click(CREATE + "CreateButton"));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.sim.Client(0).InRoom(); }));
  const service::NetRoom& created = *room.sim.Client(0).CurrentRoom();
  EXPECT_EQ(created.name, "Secret coop of the bra");  // 22 characters
  EXPECT_EQ(created.maxPlayers, 6);
  // Key and value are literals, so this fails if a room stores its mode under another key or as
  // another number.
  EXPECT_EQ(MultiplayerController::ReadByteProperty(created.properties, "md"), uint8_t{1});
  // The test does not assume which map Row1 is. It takes the selected one from the connection and
  // requires the room's property and the loaded scene to agree with it.
  const data::MapID chosen = room.Connection(0).selectedMapID;
  EXPECT_EQ(MultiplayerController::ReadByteProperty(created.properties, "mp"), static_cast<uint8_t>(chosen));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.World(0).sceneName() == data::MapIDName(chosen); }));

  // Client 1 sees it locked; a wrong password keeps the prompt open with its marker.
  room.World(1).LoadScene("MainMenu");
  ASSERT_TRUE(room.InMainMenu(1));
  ASSERT_TRUE(room.Click(MAIN + "MultiplayerButton", 1));
  const std::string row = ROOMS + "Rooms/Row0/";
  // The room reaches client 1 through the relay's list, so the row is awaited by its text; a fixed
  // number of frames might be too few.
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Ui(1).TextOf(row + "Name") == "Secret coop of the bra"; }));
  EXPECT_TRUE(room.Shows(row + "Lock", 1));
  EXPECT_EQ(room.Ui(1).TextOf(row + "Mode"), "TeamFight");
  EXPECT_EQ(room.Ui(1).TextOf(row + "Players"), "1");
  EXPECT_EQ(room.Ui(1).TextOf(row + "MaxPlayers"), "6");
  // Clicking a locked row opens the password prompt instead of joining.
  ASSERT_TRUE(room.Click(row, 1));
  const std::string prompt = ROOMS + "PasswordWindow/Window/";
  ASSERT_TRUE(room.Shows(prompt + "PassInput", 1));
  ASSERT_TRUE(room.Ui(1).Type(prompt + "PassInput", "quack"));
  ASSERT_TRUE(room.Click(prompt + "JoinButton", 1));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Shows(prompt + "Incorrect", 1); }));
  EXPECT_TRUE(room.Shows(prompt + "PassInput", 1));
  EXPECT_FALSE(room.sim.Client(1).InRoom());
  EXPECT_FALSE(room.Shows(ROOMS + "LoadingPanel", 1));

  // The new text has to replace the old: "quackcluck" would be refused again.
  ASSERT_TRUE(room.Ui(1).Type(prompt + "PassInput", "cluck"));
  ASSERT_TRUE(room.Click(prompt + "JoinButton", 1));
  // Checked one frame after the click, so the marker has to go when the new attempt starts, not
  // when it succeeds.
  EXPECT_FALSE(room.Shows(prompt + "Incorrect", 1));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.sim.Client(1).InRoom(); }));
  EXPECT_EQ(room.sim.Client(1).CurrentRoom()->name, "Secret coop of the bra");
  EXPECT_EQ(MultiplayerController::gameType(room.World(1)), core::GameMode::TeamFight);
}

TEST(RoomBrowserTest, ThirtyFiveRoomsMakeThreePagesAndAVanishedPageLeadsBackToTheFirst) {
  constexpr size_t OTHERS = 35;
  // One client more than there are rooms: client 0 browses, and clients 1 to 35 each hold a room.
  MenuRoom room(OTHERS + 1);
  for (size_t i = 1; i <= OTHERS; ++i) {
    ASSERT_TRUE(room.sim.Connect(i));
    ASSERT_TRUE(room.sim.CreateRoom(i, "Room" + std::to_string(i), RoomOfMode(core::GameMode::PvP)));
  }
  ASSERT_TRUE(OpenBrowser(room));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Ui().TextOf(ROOMS + "Paging/Pages") == "3"; }));
  // A page takes 17 rows, so 35 rooms make pages of 17, 17 and 1.
  EXPECT_EQ(Rows(room), 17u);
  EXPECT_EQ(room.Ui().TextOf(ROOMS + "Paging/Page"), "1");
  ASSERT_TRUE(room.Click(ROOMS + "Paging/NextButton"));
  ASSERT_TRUE(room.Click(ROOMS + "Paging/NextButton"));
  EXPECT_EQ(room.Ui().TextOf(ROOMS + "Paging/Page"), "3");
  EXPECT_EQ(Rows(room), 1u);
  ASSERT_TRUE(room.Click(ROOMS + "Paging/PrevButton"));
  EXPECT_EQ(room.Ui().TextOf(ROOMS + "Paging/Page"), "2");
  // Back to the last page, the one that is about to disappear.
  ASSERT_TRUE(room.Click(ROOMS + "Paging/NextButton"));

  // Rooms go until the third page is no more. A list update within 7.3 s of the last rebuild is
  // ignored; the next one after that rebuilds on the first page.
  for (size_t i = 1; i <= 2; ++i) room.sim.Client(i).LeaveRoom();
  room.sim.RunFor(1);
  // 33 rooms are left, which would fit on two pages, but the browser still shows the three from
  // its last rebuild.
  EXPECT_EQ(room.Ui().TextOf(ROOMS + "Paging/Pages"), "3");
  EXPECT_EQ(room.Ui().TextOf(ROOMS + "Paging/Page"), "3");
  room.sim.RunFor(menus::GameConnectionScreen::LIST_REFRESH_PERIOD);
  // With the period over, one more departure brings the list update that is heeded. The remaining
  // 32 rooms make pages of 17 and 15.
  room.sim.Client(3).LeaveRoom();
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Ui().TextOf(ROOMS + "Paging/Pages") == "2"; }));
  EXPECT_EQ(room.Ui().TextOf(ROOMS + "Paging/Page"), "1");
  EXPECT_EQ(Rows(room), 17u);
}

TEST(RoomBrowserTest, FullRoomsAreListedOnlyInADevelopmentBuildAndTheirRowTakesNoClick) {
  for (const bool development : {false, true}) {
    MenuRoom room(3, {{"game.developmentBuild", development ? "1" : "0"}});
    ASSERT_TRUE(room.sim.Connect(1));
    // The creator takes the only place, so this room is full from the start. The other one has
    // room for three more.
    ASSERT_TRUE(room.sim.CreateRoom(1, "Full", RoomOfMode(core::GameMode::PvP, 1)));
    ASSERT_TRUE(room.sim.Connect(2));
    ASSERT_TRUE(room.sim.CreateRoom(2, "Open", RoomOfMode(core::GameMode::PvP, 4)));
    ASSERT_TRUE(OpenBrowser(room));
    ASSERT_TRUE(room.sim.RunUntil([&] { return Rows(room) == (development ? 2u : 1u); })) << development;
    // The wait above ends as soon as the count fits. Half a second more shows that it stays so and
    // that no late row joins it.
    room.sim.RunFor(0.5);
    ASSERT_EQ(Rows(room), development ? 2u : 1u) << development;
    for (size_t row = 0; row < Rows(room); ++row) {
      const std::string path = ROOMS + "Rooms/Row" + std::to_string(row);
      // Rows are told apart by name, since their order is not assumed.
      const bool full = room.Ui().TextOf(path + "/Name") == "Full";
      // Clicks through the driver itself, which, unlike MenuRoom's Click, is not followed by a
      // simulation step, so no frame passes between one row and the next.
      EXPECT_EQ(room.Ui().Click(path), !full) << path;
    }
  }
}

TEST(RoomBrowserTest, JoinRandomPutsThePlayerInATeamFight) {
  MenuRoom room(2);
  ASSERT_TRUE(room.sim.Connect(1));
  // The only room in the lobby, in the mode the browser stands on and with places left, so the
  // random join can end nowhere else.
  ASSERT_TRUE(room.sim.CreateRoom(1, "Fight", RoomOfMode(core::GameMode::TeamFight)));
  ASSERT_TRUE(OpenBrowser(room));
  ASSERT_TRUE(room.Click(ROOMS + "JoinRandomButton"));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.sim.Client(0).InRoom(); }));
  EXPECT_EQ(room.sim.Client(0).CurrentRoom()->name, "Fight");
  EXPECT_EQ(MultiplayerController::gameType(room.World()), core::GameMode::TeamFight);
}

TEST(RoomBrowserTest, AnEmptyTitleMakesAGameNumberedBelowTheLimit) {
  MenuRoom room;
  ASSERT_TRUE(OpenBrowser(room));
  ASSERT_TRUE(room.Click(ROOMS + "CreateGameButton"));
  ASSERT_TRUE(room.Click(CREATE + "CreateButton"));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.sim.Client(0).InRoom(); }));
  const std::string name = room.sim.Client(0).CurrentRoom()->name;
  ASSERT_TRUE(name.starts_with("Game")) << name;
  // Skips the four letters of "Game", so "Game37" gives 37. The prefix is asserted first because
  // stoi throws on text without a number.
  const int number = std::stoi(name.substr(4));
  EXPECT_GE(number, 1);
  // The limit itself is excluded: numbers run from 1 to one below it.
  EXPECT_LT(number, MultiplayerController::ROOM_NUMBER_LIMIT);
  EXPECT_EQ(MultiplayerController::gameType(room.World()), core::GameMode::PvP);
}

// The chosen mode's button carries the marker: deathmatch at first, then the one clicked.
TEST(RoomBrowserTest, TheCreationScreenMarksTheChosenMode) {
  MenuRoom room;
  ASSERT_TRUE(OpenBrowser(room));
  ASSERT_TRUE(room.Click(ROOMS + "CreateGameButton"));
  const char* modes[] = {"PvP", "TeamFight", "BattleRoyalePvP", "BattleRoyaleTeams"};
  for (const char* chosen : {"PvP", "BattleRoyaleTeams", "TeamFight"}) {
    // Deathmatch is not clicked, so the first pass checks the marker the screen opens with. Later
    // passes also check that the marker has left the previous button.
    if (std::string(chosen) != "PvP") {
      ASSERT_TRUE(room.Click(CREATE + "Modes/" + chosen));
    }
    for (const char* mode : modes) {
      EXPECT_EQ(room.Shows(CREATE + "Modes/" + mode + "/Selected"), std::string(mode) == chosen)
          << chosen << " " << mode;
    }
  }
  // The click alone sets the game type; no room has been created yet.
  EXPECT_EQ(MultiplayerController::gameType(room.World()), core::GameMode::TeamFight);
}

TEST(RoomBrowserTest, AJoinTheRelayRefusesShowsItsWindowForASecond) {
  MenuRoom room;
  ASSERT_TRUE(OpenBrowser(room));
  auto& browser = *room.Screens().gameConnectionScreen->GetComponent<menus::GameConnectionScreen>();
  // No row exists for a room that is not there, so the join is called on the screen directly.
  browser.JoinRoom("Gone");
  EXPECT_TRUE(room.Shows(ROOMS + "LoadingPanel"));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Shows(ROOMS + "FailedToJoinRoomWindow"); }));
  EXPECT_FALSE(room.Shows(ROOMS + "LoadingPanel"));
  // Looks 0.1 s before the window's time is up and, after 0.2 s more, 0.1 s past it, which holds
  // the closing to that narrow span.
  room.sim.RunFor(menus::GameConnectionScreen::FAILED_WINDOW_TIME - 0.1);
  EXPECT_TRUE(room.Shows(ROOMS + "FailedToJoinRoomWindow"));
  room.sim.RunFor(0.2);
  EXPECT_FALSE(room.Shows(ROOMS + "FailedToJoinRoomWindow"));
  EXPECT_FALSE(room.sim.Client(0).InRoom());
}

TEST(RoomBrowserTest, TheQuickTeamFightIsNamedInItsPanelAndATakenNameShowsTheFailureForASecond) {
  MenuRoom room(2);
  for (size_t i = 0; i < 2; ++i) {
    room.World(i).LoadScene("MainMenu");
    ASSERT_TRUE(room.InMainMenu(i));
    ASSERT_TRUE(room.Click(MAIN + "MultiplayerButton", i));
    ASSERT_TRUE(room.sim.RunUntil([&] { return !room.Shows(ROOMS + "LoadingPanel", i); }));
    ASSERT_TRUE(room.Click(ROOMS + "NewTeamFightButton", i));
    ASSERT_TRUE(room.Ui(i).Type(ROOMS + "NewTeamFightGamePanel/NameInput", "Barnyard"));
    ASSERT_TRUE(room.Click(ROOMS + "NewTeamFightGamePanel/TeamBButton", i));
    EXPECT_EQ(room.Connection(i).playerSelectedTeamID, core::TeamID::TeamB);
    ASSERT_TRUE(room.Click(ROOMS + "NewTeamFightGamePanel/CreateButton", i));
    // One frame after the click the panel has already given way to the loading panel, for the
    // client that will succeed and for the one that will fail.
    EXPECT_FALSE(room.Shows(ROOMS + "NewTeamFightGamePanel", i));
    EXPECT_TRUE(room.Shows(ROOMS + "LoadingPanel", i));
    // Client 0 has to be in its room before client 1 tries the same name; otherwise the name might
    // not be taken yet.
    if (i == 0) {
      ASSERT_TRUE(room.sim.RunUntil([&] { return room.sim.Client(0).InRoom(); }));
    }
  }
  const service::NetRoom& created = *room.sim.Client(0).CurrentRoom();
  EXPECT_EQ(created.name, "Barnyard");
  // No player count was entered for this room, so it gets the maximum of its mode.
  EXPECT_EQ(created.maxPlayers, MultiplayerController::MaxPlayersCountPerMode(core::GameMode::TeamFight));
  EXPECT_EQ(MultiplayerController::ReadByteProperty(created.properties, "md"), uint8_t{1});

  const std::string failed = ROOMS + "NewGameCreationFailedPanel";
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Shows(failed, 1); }));
  EXPECT_FALSE(room.Shows(ROOMS + "LoadingPanel", 1));
  // A refused creation does not put the client into the existing room of that name.
  EXPECT_FALSE(room.sim.Client(1).InRoom());
  room.sim.RunFor(menus::GameConnectionScreen::FAILED_WINDOW_TIME + 0.1);
  EXPECT_FALSE(room.Shows(failed, 1));
}

TEST(RoomBrowserTest, EveryBackButtonReturnsToTheScreenItWasOpenedFrom) {
  MenuRoom room;
  ASSERT_TRUE(OpenBrowser(room));
  ASSERT_TRUE(room.Click(ROOMS + "CreateGameButton"));
  EXPECT_TRUE(room.Shows(CREATE + "CreateButton"));
  ASSERT_TRUE(room.Click(CREATE + "BackButton"));
  EXPECT_TRUE(room.Shows(ROOMS + "JoinRandomButton"));
  // Both sides are checked: the browser is back and the creation screen is gone, not merely
  // covered.
  EXPECT_FALSE(room.Shows(CREATE + "CreateButton"));
  ASSERT_TRUE(room.Click(ROOMS + "BackButton"));
  EXPECT_TRUE(room.Shows(MAIN + "MultiplayerButton"));
  EXPECT_TRUE(room.Screens().IsINMainMenu());
  // The main menu leaves the service.
  ASSERT_TRUE(
      room.sim.RunUntil([&] { return room.sim.Client(0).State() == service::ClientState::Disconnected; }));
}

}  // namespace
}  // namespace menutest
