/*
 * Runs the main menu against a small web server on the local machine and checks what a remote
 * configuration document makes of it: the list of other games, the update notice, the new-game
 * banner and the pause between ads. A test first gives PromoServer its document and pictures, then
 * builds a PromoRoom on the server's address, opens the menu and compares the interface, the log
 * and the request counts. The server has to exist before the room, whose settings hold its port.
 * Requests are answered on the server's own thread while the test's thread steps the world, so
 * pages and counts are shared under a mutex. Opening the menu again in the same room shows what
 * outlives a scene.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/AdsController.h"
#include "data/AdsState.h"
#include "data/DataModel.h"
#include "data/NetworkManager.h"
#include "data/StoreKeys.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Ui.h"
#include "engine/web/WebRequests.h"
#include "menus/MenuRoom.h"
#include "menus/PromotionsState.h"

namespace menutest {
namespace {

using data::StoreKeys;
using menus::PromotionsState;

const std::string GAMES = MAIN + "MoreGames/Window/";
const std::string BANNER = MAIN + "NewGameBanner/Window/";
const std::string PROMPT = MAIN + "UpdateChecker/Prompt/";
// The PNG signature and the start of the first chunk, with no image data after it. The length is
// given because the text holds zero bytes: without it the string would end after the first 8 of
// its 16 bytes.
const std::string PICTURE("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// A web server on a free port of 127.0.0.1: "/config" is the document, "/*.png" the pictures it has;
// anything else is 404. It counts the requests per path.
class PromoServer {
 public:
  PromoServer() {
    // The pattern takes one word with an optional ".png", so "/config", "/farm.png" and
    // "/farmpage" all reach this handler. It runs on a server thread, hence the lock.
    server_.Get(R"(/(\w+)(\.png)?)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard guard(mutex_);
      // Counted before the page is looked up, so a request that ends in 404 counts too; the test
      // of the games list relies on this for "/duck.png".
      ++requests_[req.path];
      const auto page = pages_.find(req.path);
      if (page == pages_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(page->second, req.path == "/config" ? "application/json" : "image/png");
    });
    // The port is bound before the thread starts, so port_ is settled by the time the constructor
    // returns and Url can be used at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~PromoServer() {
    // Stopping makes listen_after_bind return, which lets the join finish. Destroying a thread
    // that is still joinable would end the whole test program.
    server_.stop();
    thread_.join();
  }

  // The path has to bring its own leading slash, as the keys of pages_ do.
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void Serve(const std::string& path, std::string body) {
    std::lock_guard guard(mutex_);
    pages_[path] = std::move(body);
  }
  // A path that was never asked for gets a new entry of 0 from operator[], which is why this
  // method is not const.
  int Requests(const std::string& path) {
    std::lock_guard guard(mutex_);
    return requests_[path];
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> pages_;
  std::map<std::string, int> requests_;
};

// A menu world reading its remote configuration from the server's "/config". Opening the menu waits,
// frame by frame in real time (5 s at most), until every download of the menu has ended, so that the
// configuration's time-out, counted in the simulated clock, does not run out under a slow machine.
class PromoRoom : public MenuRoom {
 public:
  // The address goes in as a setting when the world is made, before a scene is loaded, so the
  // first menu already finds it.
  explicit PromoRoom(PromoServer& server) : MenuRoom(1, {{"remoteConfig.url", server.Url("/config")}}) {
    World().logger().SetSink(nullptr);
  }

  // Can be called repeatedly on one room: the scene is loaded anew in the same world, so what the
  // world or its store keeps carries over. The result speaks only for the menu, not for the
  // downloads.
  bool OpenPromotedMenu() {
    World().LoadScene("MainMenu");
    const bool shown = InMainMenu();
    Settle();
    return shown;
  }
  void Settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The limit is real time because the server answers in real time. Each pass sleeps 2 ms for
    // the server's thread and then runs one frame. Running out of time is not reported here; the
    // caller's expectations show it.
    while (World().Get<engine::WebRequests>().pending() > 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      sim.Step();
    }
    // One more frame after the last download, for whatever the menu does with it.
    sim.Step();
  }
  // Looks for a part of a line and does not start from the latest menu, so a line logged by an
  // earlier one in the same room can match too.
  bool Logged(const std::string& text) {
    for (const auto& line : World().logger().Lines()) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
  size_t GameRows() {
    const engine::GameObject* list = engine::Ui::FindObject(World(), GAMES + "Games");
    // A list that is not in the scene counts as 0 rows, the same as an empty one.
    return list ? list->GetComponent<engine::ScrollList>()->rowCount() : 0;
  }
  std::string SpriteOf(const std::string& path) {
    const engine::GameObject* object = engine::Ui::FindObject(World(), path);
    // "<missing>" keeps an absent object apart from an image without a sprite, whose name is the
    // empty string.
    return object ? object->GetComponent<engine::Image>()->sprite : "<missing>";
  }
};

// Builds one entry of "Apps". The extra text is raw JSON put in unescaped: id "a.b" with "v_and":
// 2 gives {"Id": "a.b", "v_and": 2}, and an empty extra leaves out the comma as well.
std::string App(const std::string& id, const std::string& extra) {
  return R"({"Id": ")" + id + R"(")" + (extra.empty() ? "" : ", " + extra) + "}";
}

TEST(PromotionsTest, TheListShowsTheOtherGamesWithTheirIconsOpensTheirPagesAndStaysClosedForTheRun) {
  PromoServer server;
  server.Serve("/farm.png", PICTURE);
  // No page is served under this path; the test reads the address from the log and the link
  // caption only.
  const std::string farm = server.Url("/farmpage");
  // Of the four entries, the one with this game's Id and the one with only an iOS address drop
  // out, which leaves two rows. The duck's icon is never served, so its request ends in 404.
  server.Serve(
      "/config",
      R"({"IsAdsActive": true, "Apps": [)" +
          App(std::string(PromotionsState::APP_ID), R"("UrlAndroid": "http://127.0.0.1/us")") + ", " +
          App("com.rooster.farm", R"("Name": "Rooster Farm", "UrlAndroid": ")" + farm + R"(", "Icon": ")" +
                                      server.Url("/farm.png") + "\"") +
          ", " +
          App("com.rooster.duck", R"("Name": "Duck Hunt", "UrlAndroid": "http://127.0.0.1/duck", "Icon": ")" +
                                      server.Url("/duck.png") + "\"") +
          ", " + App("com.rooster.ios", R"("Name": "Only on iOS", "UrlIOS": "http://127.0.0.1/ios")") + "]}");
  PromoRoom room(server);
  ASSERT_TRUE(room.OpenPromotedMenu());

  ASSERT_TRUE(room.Shows(GAMES + "Caption"));
  ASSERT_EQ(room.GameRows(), 2u) << "neither this game nor one without an Android page";
  EXPECT_EQ(room.Ui().TextOf(GAMES + "Games/Row0/Name"), "Rooster Farm");
  EXPECT_EQ(room.Ui().TextOf(GAMES + "Games/Row1/Name"), "Duck Hunt");
  // A downloaded picture becomes a sprite named by its address, so comparing names shows which
  // download the row uses.
  EXPECT_EQ(room.SpriteOf(GAMES + "Games/Row0/Icon"), server.Url("/farm.png"));
  EXPECT_FALSE(room.Shows(GAMES + "Games/Row0/Icon/Placeholder"));
  EXPECT_EQ(room.SpriteOf(GAMES + "Games/Row1/Icon"), "");
  EXPECT_TRUE(room.Shows(GAMES + "Games/Row1/Icon/Placeholder")) << "the missing picture";
  EXPECT_TRUE(room.Logged("error request [" + server.Url("/duck.png") + ", "));

  ASSERT_TRUE(room.Click(GAMES + "Games/Row0"));
  EXPECT_TRUE(room.Logged("Browser: open " + farm));
  EXPECT_EQ(room.Ui().TextOf(MAIN + "Link"), "Open " + farm);

  // The next menu takes the kept icon; the missing one is asked for again.
  ASSERT_TRUE(room.OpenPromotedMenu());
  EXPECT_EQ(room.SpriteOf(GAMES + "Games/Row0/Icon"), server.Url("/farm.png"));
  EXPECT_EQ(server.Requests("/farm.png"), 1);
  EXPECT_EQ(server.Requests("/duck.png"), 2);
  // The configuration is fetched once for the world; the second menu works from the document
  // already loaded.
  EXPECT_EQ(server.Requests("/config"), 1);

  ASSERT_TRUE(room.Click(GAMES + "CloseButton"));
  EXPECT_FALSE(room.Shows(GAMES + "Caption"));
  ASSERT_TRUE(room.OpenPromotedMenu());
  EXPECT_FALSE(room.Shows(GAMES + "Caption")) << "closed for the rest of the run";
  EXPECT_FALSE(room.Shows(GAMES + "Games/Row0"));
}

// The answer can come while the loading window still covers the menu, before the screens wake.
TEST(PromotionsTest, ADocumentThatArrivesBeforeTheMenuWakesIsShownWhenItDoes) {
  PromoServer server;
  server.Serve("/config",
               R"({"IsAdsActive": true, "Apps": [)" +
                   App("com.rooster.farm", R"("Name": "Rooster Farm", "UrlAndroid": "http://a/farm")") +
                   "]}");
  PromoRoom room(server);
  // Gets one entry per arrival, so comparing it with a single false below also fails when the
  // document arrives twice or not at all.
  std::vector<bool> menuShownOnArrival;
  const core::Subscription arrival =
      data::NetworkManager::ConfigsLoaded(room.World()).Subscribe([&](const std::string&) {
        menuShownOnArrival.push_back(room.Shows(MAIN + "TeamFightButton"));
      });
  room.World().LoadScene("MainMenu");
  room.sim.Step();  // the fetch leaves
  // The answer waits for the world's next frame, which hands it over at its start.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits without stepping the world, so the answer cannot be handed over during the wait.
  while (server.Requests("/config") == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The count rises when the server begins to handle the request. This pause gives the answer time
  // to travel back before the one frame that should deliver it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  room.sim.Step();
  ASSERT_EQ(menuShownOnArrival, std::vector<bool>{false}) << "handed over before the menu woke";
  ASSERT_TRUE(room.InMainMenu());
  EXPECT_TRUE(room.Shows(GAMES + "Caption"));
  EXPECT_EQ(room.Ui().TextOf(GAMES + "Games/Row0/Name"), "Rooster Farm");
  EXPECT_EQ(room.GameRows(), 1u) << "handed to the list once";
}

TEST(PromotionsTest, TheUpdateNoticeShowsOnlyWhenOurVersionIsOlderThanTheNewestOnThisPlatform) {
  struct Case {
    std::string entry;  // this game's entry in "Apps", none when empty
    bool shown;
    int pause;
  };
  const int ours = 1;  // the menu scene's serviceGameVersion
  // With our version at 1, the newest Android version 2 brings up the notice, while 1 does not,
  // and the 7 for iOS is ignored. Without an AdsPeriod of our own the pause stays at its default.
  const std::vector<Case> cases = {
      {R"("v_and": 2, "v_ios": 1, "AdsPeriod": 90)", true, 90},
      {R"("v_and": 1, "v_ios": 7)", false, data::AdsState::DEFAULT_PAUSE_TIME},
      {"", false, data::AdsState::DEFAULT_PAUSE_TIME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    PromoServer server;
    // Another game's entry with a higher version and its own period. If the entry were not picked
    // by Id, the 9 would raise the notice and the 5 would become the pause.
    std::string apps = App("com.rooster.farm", R"("v_and": 9, "AdsPeriod": 5)");
    if (!c.entry.empty()) apps += ", " + App(std::string(PromotionsState::APP_ID), c.entry);
    server.Serve("/config", R"({"Apps": [)" + apps + "]}");
    PromoRoom room(server);
    ASSERT_TRUE(room.OpenPromotedMenu());
    // The cases are written around this number, so a changed scene stops here instead of failing
    // in a puzzling way further down.
    ASSERT_EQ(room.Connection().serviceGameVersion, ours);
    EXPECT_EQ(room.Shows(PROMPT + "UpdateButton"), c.shown);
    EXPECT_EQ(data::AdsController::AdsPauseTime(room.World()), c.pause);
    if (!c.shown) continue;
    // Opening the page leaves the notice up: the button that dismisses it is still clicked
    // afterwards. The address comes from DataModel, not from the document.
    ASSERT_TRUE(room.Click(PROMPT + "UpdateButton"));
    EXPECT_EQ(room.Ui().TextOf(MAIN + "Link"),
              "Open " + data::DataModel::instance(room.World())->gameUrlAndroid);
    ASSERT_TRUE(room.Click(PROMPT + "NoThanksButton"));
    EXPECT_FALSE(room.Shows(PROMPT + "UpdateButton"));
  }
}

TEST(PromotionsTest, TheBannerShowsTheNewGameOpensItsLinkWhenTriedAndNeverComesBack) {
  PromoServer server;
  server.Serve("/banner.png", PICTURE);
  const std::string link = server.Url("/farmpage");
  server.Serve("/config",
               R"({"NewGameBanner": {"IsActive": true, "Id": "com.rooster.farm", "gameTitle": "Farm!",
                                "AndroidUrl": ")" +
                   link + R"(", "Image": ")" + server.Url("/banner.png") + R"("}})");
  PromoRoom room(server);
  ASSERT_TRUE(room.OpenPromotedMenu());
  ASSERT_TRUE(room.Shows(BANNER + "TryButton"));
  EXPECT_EQ(room.Ui().TextOf(BANNER + "Title"), "Farm!");
  EXPECT_EQ(room.SpriteOf(BANNER + "Picture"), server.Url("/banner.png"));
  EXPECT_FALSE(room.Shows(BANNER + "Picture/Placeholder"));

  // Merely seeing the banner does not use it up; only the click on TryButton below does.
  ASSERT_TRUE(room.OpenPromotedMenu());
  ASSERT_TRUE(room.Shows(BANNER + "TryButton"));
  EXPECT_EQ(room.SpriteOf(BANNER + "Picture"), server.Url("/banner.png"));
  EXPECT_EQ(server.Requests("/banner.png"), 1) << "the second menu keeps the picture";

  ASSERT_TRUE(room.Click(BANNER + "TryButton"));
  EXPECT_FALSE(room.Shows(BANNER + "TryButton"));
  EXPECT_TRUE(room.Logged("Browser: open " + link));
  EXPECT_EQ(room.Ui().TextOf(MAIN + "Link"), "Open " + link);
  // The mark lies in the store under the game's Id, and it keeps the banner away from the next
  // menu.
  EXPECT_EQ(room.Store().GetInt(StoreKeys::HasTried("com.rooster.farm")), 1);
  ASSERT_TRUE(room.OpenPromotedMenu());
  EXPECT_FALSE(room.Shows(BANNER + "TryButton")) << "tried once, never again";
}

TEST(PromotionsTest, NoBannerForThisGameATriedOneOneWithoutLinkOrOneWhosePictureIsMissing) {
  struct Case {
    std::string id, url, image;
    bool tried;
  };
  // Each case spoils one condition and leaves the others good: the Id is our own, the game was
  // tried, the link is empty, or the picture answers 404.
  const std::vector<Case> cases = {
      {std::string(PromotionsState::APP_ID), "http://127.0.0.1/us", "/banner.png", false},
      {"com.rooster.farm", "http://127.0.0.1/farm", "/banner.png", true},
      {"com.rooster.farm", "", "/banner.png", false},
      {"com.rooster.farm", "http://127.0.0.1/farm", "/gone.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + " " + c.url + " " + c.image);
    PromoServer server;
    server.Serve("/banner.png", PICTURE);
    server.Serve("/config", R"({"NewGameBanner": {"IsActive": true, "Id": ")" + c.id +
                                R"(", "AndroidUrl": ")" + c.url + R"(", "Image": ")" + server.Url(c.image) +
                                R"("}})");
    PromoRoom room(server);
    // Has to be stored before the menu opens, which is why building the room does not open it.
    if (c.tried) room.Store().SetInt(StoreKeys::HasTried(c.id), 1);
    ASSERT_TRUE(room.OpenPromotedMenu());
    EXPECT_FALSE(room.Shows(BANNER + "TryButton"));
  }
}

// A document the configuration refuses leaves every screen as the menu has it without one.
TEST(PromotionsTest, ABadDocumentLeavesThePromotionScreensOnTheirDefaults) {
  // Complete, this document would show the list and the banner, raise the update notice with
  // version 99 and set the pause to 3, so whatever part of it got through would be noticed.
  const std::string good =
      R"({"IsAdsActive": true, "Apps": [{"Id": "com.rooster.farm", "UrlAndroid": "http://a/b"},
    {"Id": ")" +
      std::string(PromotionsState::APP_ID) + R"(", "v_and": 99, "AdsPeriod": 3}],
    "NewGameBanner": {"IsActive": true, "Id": "com.rooster.farm", "AndroidUrl": "http://a/b"}})";
  // The first document loses its last two braces and is cut off. The second has text where a
  // boolean belongs. The third is well-formed again but gives the banner's image as a number.
  const std::vector<std::string> documents = {good.substr(0, good.size() - 2), R"({"IsAdsActive": "yes"})",
                                              good.substr(0, good.size() - 2) + R"(, "Image": 5}})"};
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    PromoServer server;
    server.Serve("/config", document);
    PromoRoom room(server);
    ASSERT_TRUE(room.OpenPromotedMenu());
    // Shows that the document did arrive and was turned down; otherwise the defaults below could
    // simply mean that nothing had been loaded.
    EXPECT_TRUE(room.Logged("remote configuration from " + server.Url("/config") + " refused"));
    EXPECT_FALSE(room.Shows(GAMES + "Caption"));
    EXPECT_FALSE(room.Shows(BANNER + "TryButton"));
    EXPECT_FALSE(room.Shows(PROMPT + "UpdateButton"));
    EXPECT_EQ(data::AdsController::AdsPauseTime(room.World()), data::AdsState::DEFAULT_PAUSE_TIME);
  }
}

}  // namespace
}  // namespace menutest
