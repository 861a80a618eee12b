/*
 * Checks that sandbox layouts survive saving, listing, loading and removal. A save puts a JSON
 * document in the profile's key-value store under the layout's title and appends that title to one
 * joined string, so the tests inspect both the manager's answers and the raw store. The early
 * tests run in a menu world; the crash test kills a child process mid-save and reopens its store
 * file; the last ones load layouts into rooms of a simulated network game. Operations that can
 * fail answer with an error text, where an empty string means success.
 */
#include "sandbox/GameSavingManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/MenuWorld.h"
#include "data/StoreKeys.h"
#include "match/GameControllerState.h"
#include "net/GameSim.h"
#include "sandbox/SavedGameDocument.h"
#include "support/KilledChild.h"

using match::SavedGameInfo;
using match::SavedGameItem;
using sandbox::GameSavingManager;

namespace fs = std::filesystem;

namespace {

// Takes the names by value so the loop can move them out. Items stand in a row along x, 1.5 apart:
// the default pair lands at x = 1.5 and x = 3, each turned 90 degrees about y.
SavedGameInfo Layout(std::string title, std::vector<std::string> templates = {"Crate", "Tower"}) {
  SavedGameInfo game{std::move(title), "Dust2", {}};
  float x = 0;
  for (std::string& name : templates) {
    SavedGameItem item;
    item._templateName = std::move(name);
    item.pos = {x += 1.5f, 0.5f, -2};
    item.rot = {0, 90, 0};
    game.items.push_back(item);
  }
  return game;
}

// The framework builds a new fixture for each test, so titles saved by one test don't show up in
// another's exact comparisons.
class GameSavingManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { menu_.OpenMenu(); }
  engine::World& world() { return menu_.world(); }
  engine::KeyValueStore& store() { return menu_.store(); }
  std::vector<std::string> Titles() { return GameSavingManager::GetSavedGamesList(world()); }

  datatest::MenuWorld menu_;
};

TEST_F(GameSavingManagerTest, SavingTwiceUnderOneTitleListsItTwiceAndDeletingRemovesBoth) {
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Fort game_01:02:03", {"Crate"}), world()), "");
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Castle game_02:05:09"), world()), "");
  // Same title as the first save but other items: the document under that key is replaced, while
  // the list gains a second entry.
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Fort game_01:02:03", {"Barrel", "Ramp"}), world()), "");
  EXPECT_EQ(Titles(),
            (std::vector<std::string>{"Fort game_01:02:03", "Castle game_02:05:09", "Fort game_01:02:03"}));
  EXPECT_EQ(store().GetString(data::StoreKeys::ALL_GAME_TITLES),
            "Fort game_01:02:03|||Castle game_02:05:09|||Fort game_01:02:03");
  // Both list entries lead to the same key, so the later save's two items come back, not the
  // single crate.
  auto fort = GameSavingManager::GetSavedGame("Fort game_01:02:03", world());
  ASSERT_TRUE(fort);
  ASSERT_EQ(fort->items.size(), 2u);
  EXPECT_EQ(fort->items[0]._templateName, "Barrel");

  GameSavingManager::RemoveGame("Fort game_01:02:03", world());
  EXPECT_EQ(Titles(), std::vector<std::string>{"Castle game_02:05:09"});
  EXPECT_FALSE(store().HasKey("Fort game_01:02:03"));
  GameSavingManager::RemoveGame("Castle game_02:05:09", world());
  // Removing the last title must leave an empty string with no stray separator; the save that
  // follows then starts the list without a leading "|||".
  EXPECT_EQ(store().GetString(data::StoreKeys::ALL_GAME_TITLES), "");
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("New game_03:00:00", {}), world()), "");
  EXPECT_EQ(store().GetString(data::StoreKeys::ALL_GAME_TITLES), "New game_03:00:00");
  auto empty = GameSavingManager::GetSavedGame("New game_03:00:00", world());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->items.empty());
}

TEST_F(GameSavingManagerTest, TitlesThatWouldBreakTheListOrTheProfileAreRefused) {
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Fort game_01:02:03"), world()), "");
  // A known value is put under the key that one of the refused titles would overwrite, so a save
  // that slipped through would show here.
  menu_.profile().SetPlayerName("Rocky");
  const struct {
    std::string title;
    const char* reason;
  } cases[] = {{"", "needs a title"},
               {"a|||b game_01:02:03", "may not hold '|'"},
               {"Tower| game_01:02:03", "may not hold '|'"},
               {"all_game_titles", "is a setting of the profile"},
               {"PlayerName", "is a setting of the profile"}};
  for (const auto& c : cases) {
    // An accepted save returns an empty string, in which no reason can be found, so this fails for
    // a wrongly accepted title as well as for a wrong message.
    EXPECT_NE(GameSavingManager::SaveGame(Layout(c.title), world()).find(c.reason), std::string::npos)
        << c.title;
  }
  EXPECT_EQ(Titles(), std::vector<std::string>{"Fort game_01:02:03"});
  EXPECT_EQ(menu_.profile().PlayerName(), "Rocky");
  // Removal has to respect profile settings too: this key exists in the store but is not a listed
  // title, and must stay.
  GameSavingManager::RemoveGame("PlayerName", world());
  EXPECT_EQ(menu_.profile().PlayerName(), "Rocky");
  EXPECT_EQ(Titles(), std::vector<std::string>{"Fort game_01:02:03"});
}

TEST_F(GameSavingManagerTest, ABadLayoutIsRefusedByTitleAndTheOthersStillLoad) {
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("A game_01:00:00"), world()), "");
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Broken game_02:00:00"), world()), "");
  // Saving accepts a template name the catalogue lacks; the name is rejected only when the layout
  // is read back.
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Alien game_03:00:00", {"Crate", "Spaceship"}), world()), "");
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("B game_04:00:00", {"Wall"}), world()), "");
  // Written past the manager to leave JSON cut off in the middle, with the title still listed.
  store().SetString("Broken game_02:00:00", "{ \"scene_name\": \"Dust2\",\"objects\": [{\"catId\": ");
  const std::string brokenText = store().GetString("Broken game_02:00:00");

  EXPECT_EQ(Titles().size(), 4u);
  const struct {
    const char* title;
    const char* reason;  // empty: loads
  } cases[] = {
      {"A game_01:00:00", ""},
      {"Broken game_02:00:00", "the saved game \"Broken game_02:00:00\" cannot be read: not readable JSON"},
      {"Alien game_03:00:00",
       "the saved game \"Alien game_03:00:00\" names an object the catalogue does not have: \"Spaceship\""},
      {"B game_04:00:00", ""},
      {"Nothing game_05:00:00", "the saved game \"Nothing game_05:00:00\" is not stored"}};
  for (const auto& c : cases) {
    // Declared anew for each case, so a message from a failed load can't leak into the next one,
    // which may expect none.
    std::string error;
    auto game = GameSavingManager::GetSavedGame(c.title, world(), &error);
    EXPECT_EQ(game.has_value(), std::string(c.reason).empty()) << c.title;
    EXPECT_EQ(error, c.reason);
  }
  EXPECT_EQ(Titles().size(), 4u);
  // A failed read neither drops the title nor alters the damaged document.
  EXPECT_EQ(store().GetString("Broken game_02:00:00"), brokenText);
}

// Saves layouts one after another into the store file until it is killed, reporting each save that
// returned on the pipe.
[[noreturn]] void RunSaver(const std::string& path, int reportFd) {
  datatest::MenuWorld menu({{"store.path", path}}, "saver");
  menu.OpenMenu();
  // Numbering continues from the stored list rather than from the last report: with 12 titles on
  // file, the next is "Save12". That keeps title and list position equal across rounds.
  for (int step = static_cast<int>(GameSavingManager::GetSavedGamesList(menu.world()).size());; ++step) {
    if (!GameSavingManager::SaveGame(Layout("Save" + std::to_string(step) + " game_01:00:00",
                                            std::vector<std::string>(step % 50, "Crate")),
                                     menu.world())
             .empty()) {
      _exit(3);
    }
    // Sent only after the save has returned, so a reported step must be on file. The reverse
    // doesn't hold, as the kill can fall between the two.
    if (write(reportFd, &step, sizeof step) != sizeof step) _exit(4);
  }
}

TEST(GameSavingStoreTest, AStoreKilledWhileSavingKeepsAWholeListOfTitles) {
  const fs::path dir = fs::temp_directory_path() / ("rooster-saves-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "profile.db").string();
  // Kept across rounds, because a child killed before its first save reports nothing and the
  // earlier bound still applies.
  int saved = -1;
  // Every round reuses the same store file, with the kill delay growing from 20 to 125 ms to hit
  // different moments.
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const std::string report = support::KillAfter([&](int reportFd) { RunSaver(path, reportFd); },
                                                  std::chrono::milliseconds(20 + 15 * round));
    ASSERT_FALSE(HasFailure());
    // Reads whole integers only and keeps the last: 10 bytes would give those at 0 and 4 and
    // ignore the final two.
    for (size_t at = 0; at + sizeof(int) <= report.size(); at += sizeof(int)) {
      std::memcpy(&saved, report.data() + at, sizeof(int));
    }

    datatest::MenuWorld menu({{"store.path", path}}, "reader");
    menu.OpenMenu();
    const std::vector<std::string> titles = GameSavingManager::GetSavedGamesList(menu.world());
    // Steps count from zero, so a last report of 4 demands at least 5 titles; one saved but
    // unreported may come on top.
    ASSERT_GE(static_cast<int>(titles.size()), saved + 1);
    for (size_t i = 0; i < titles.size(); ++i) {
      ASSERT_EQ(titles[i], "Save" + std::to_string(i) + " game_01:00:00");
      std::string error;
      auto game = GameSavingManager::GetSavedGame(titles[i], menu.world(), &error);
      ASSERT_TRUE(game) << error;
      EXPECT_EQ(game->items.size(), i % 50);
    }
  }
  // Guards against a vacuous pass in which no child ever lived long enough to save.
  EXPECT_GE(saved, 0);
  fs::remove_all(dir);
}

TEST(GameSavingRoomTest, LoadingALayoutCreatesARoomNamedAfterItOnItsMap) {
  nettest::GameSim game(1);
  engine::World& world = game.World(0);
  SavedGameInfo layout = Layout("Fort game_01:02:03");
  layout.sceneName = "smalltown";
  ASSERT_EQ(GameSavingManager::SaveGame(layout, world), "");
  ASSERT_EQ(GameSavingManager::SaveGame(Layout("Nowhere game_01:00:00"), world), "");
  // Replaces the stored document with one on a map that doesn't exist. Its inner title is just
  // "Nowhere", yet the error expected below quotes the full key.
  world.Get<engine::KeyValueStore>().SetString(
      "Nowhere game_01:00:00", sandbox::SavedGameDocument::Write(SavedGameInfo{"Nowhere", "Atlantis", {}}));

  net::MultiplayerController::gameType(world) = core::GameMode::Sandbox;
  bool inLobby = false;
  // Subscribed before connecting, so the lobby event can't pass unnoticed.
  core::Subscription lobby =
      net::MultiplayerController::JoinedToLobby(world).Subscribe([&] { inLobby = true; });
  game.Connection(0).ConnectToService();
  ASSERT_TRUE(game.sim.RunUntil([&] { return inLobby; }));
  EXPECT_EQ(GameSavingManager::LoadGame("Nowhere game_01:00:00", world),
            "the saved game \"Nowhere game_01:00:00\" is on an unknown map \"Atlantis\"");
  EXPECT_FALSE(game.Client(0).InRoom());

  ASSERT_EQ(GameSavingManager::LoadGame("Fort game_01:02:03", world), "");
  ASSERT_TRUE(game.InMatchScene(0));
  EXPECT_EQ(game.Client(0).CurrentRoom()->name, "Fort game_01:02:03");
  EXPECT_EQ(game.Client(0).CurrentRoom()->maxPlayers, 10);
  // The layout says "smalltown" but the loaded scene carries the map's own spelling, so the lookup
  // ignores case here.
  EXPECT_EQ(world.sceneName(), "SmallTown");
  EXPECT_TRUE(game.Logged(0, "sceneName = smalltown"));
}

}  // namespace

namespace {

// Ann builds on a sandbox map and saves; Bob's device gets the saved profile value (as a player who
// moves his profile) and loads the layout: his new room has the same objects at the same places.
TEST(GameSavingRoomTest, ALayoutSavedInOneRoomComesBackInANewRoomOnAnotherClient) {
  nettest::GameSim game(2);
  ASSERT_TRUE(game.QuickPlay(0, core::GameMode::Sandbox));
  engine::World& ann = game.World(0);
  const struct {
    const char* name;
    engine::Vec3 pos;
    engine::Vec3 rot;
  } placed[] = {{"Tower", {3, 0, 4}, {0, 90, 0}},
                {"Wall", {-2.5f, 0, 6.25f}, {0, 45, 0}},
                {"Bridge", {0, 2, -5}, {10, 0, 0}}};
  for (const auto& p : placed) {
    engine::World::Scope scope(ann);
    ASSERT_NE(game.Client(0).Instantiate(p.name, p.pos, engine::Quat::Euler(p.rot), 0, {},
                                         service::OwnershipMode::Takeover),
              nullptr);
  }
  game.sim.RunFor(0.5);
  ASSERT_EQ(GameSavingManager::SaveCurrentGameWithName("Town game_02:05:09", ann), "");
  // The raw text is carried over to Bob's store, together with a title list of one entry, which
  // needs no separator.
  const std::string document = ann.Get<engine::KeyValueStore>().GetString("Town game_02:05:09");
  EXPECT_NE(document.find("\"scene_name\": \"" + ann.sceneName() + "\""), std::string::npos);

  engine::World& bob = game.World(1);
  bob.Get<engine::KeyValueStore>().SetString(data::StoreKeys::ALL_GAME_TITLES, "Town game_02:05:09");
  bob.Get<engine::KeyValueStore>().SetString("Town game_02:05:09", document);
  net::MultiplayerController::gameType(bob) = core::GameMode::Sandbox;
  bool inLobby = false;
  core::Subscription lobby =
      net::MultiplayerController::JoinedToLobby(bob).Subscribe([&] { inLobby = true; });
  game.Connection(1).ConnectToService();
  ASSERT_TRUE(game.sim.RunUntil([&] { return inLobby; }));
  ASSERT_EQ(GameSavingManager::LoadGame("Town game_02:05:09", bob), "");
  ASSERT_TRUE(game.InMatchScene(1));
  game.sim.RunFor(0.5);
  EXPECT_EQ(bob.sceneName(), ann.sceneName());
  EXPECT_EQ(game.Client(1).CurrentRoom()->name, "Town game_02:05:09");
  // Reads the objects standing in Bob's room instead of the stored document, so the comparison
  // covers the rebuilding itself.
  const SavedGameInfo rebuilt = GameSavingManager::CurrentLayout("again", bob);
  ASSERT_EQ(rebuilt.items.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rebuilt.items[i]._templateName, placed[i].name);
    EXPECT_LT((rebuilt.items[i].pos - placed[i].pos).Magnitude(), 0.001f) << i;
    // Looser than the position check, since the angles were turned into a quaternion when the
    // objects were placed and come back with rounding.
    EXPECT_LT((rebuilt.items[i].rot - placed[i].rot).Magnitude(), 0.01f) << i;
  }
}

}  // namespace
