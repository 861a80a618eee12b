/*
 * Checks how a remote configuration document is parsed, fetched and kept, and how remote pictures
 * are downloaded, against a real HTTP server on the local machine. ConfigServer answers on threads
 * of its own while ConfigWorld steps an engine world on the test's thread, so the outcome of a
 * fetch shows up only as the world is stepped on. A fetching test builds the server, then the
 * world, stores an older document if it needs one, opens the menu, and settles. It then compares
 * the documents handed over, the cached response, the store, the log and the number of requests.
 * The parser tests need neither helper.
 */
#include "data/RemoteConfig.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/DataComponents.h"
#include "data/MenuWorld.h"
#include "data/NetworkManager.h"
#include "data/RemotePictures.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/web/WebRequests.h"
#include "support/ContentWorld.h"

namespace {

using data::NetworkManager;
using data::RemoteConfig;

// Every wait of these tests gives up after this long, so a broken build fails instead of hanging.
constexpr auto WAIT_LIMIT = std::chrono::seconds(5);

const std::string GOOD = R"({"IsAdsActive": true,
  "Apps": [{"Id": "com.rooster.arena", "v_and": 5, "v_ios": 3, "AdsPeriod": 90},
           {"Id": "com.rooster.farm", "Name": "Rooster Farm", "UrlAndroid": "http://127.0.0.1/farm",
            "Icon": "http://127.0.0.1/farm.png"}],
  "NewGameBanner": {"IsActive": true, "Id": "com.rooster.farm", "gameTitle": "Farm!",
                    "AndroidUrl": "http://127.0.0.1/farm", "Image": "http://127.0.0.1/banner.png"}})";
// Differs from GOOD on purpose: a test that puts one in the store and the other on the server can
// tell which of them reached the menu.
const std::string OTHER_GOOD = R"({"IsAdsActive": false})";
// The explicit length of 16 is needed because the literal holds zero bytes. Built from the bare
// literal, the string would end at the first of them, after 8 bytes.
const std::string PICTURE("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// A web server on a free port of 127.0.0.1 serving documents by path. "/slow" holds its answer
// until Release(); "/cut" promises more than it sends and closes; "/endless" never ends its body.
class ConfigServer {
 public:
  // The handlers run on the server's own threads, so requests_ and released_ are touched only
  // under mutex_. pages_ is not changed after construction.
  explicit ConfigServer(std::map<std::string, std::string> pages) : pages_(std::move(pages)) {
    server_.Get(R"(/page/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard guard(mutex_);
      // Counted before the lookup, so a 404 is a request too. "/slow", "/cut" and "/endless" are
      // not counted.
      ++requests_;
      const auto page = pages_.find(req.matches[1]);
      if (page == pages_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(page->second, "application/json");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The wait gives up mutex_ while it sleeps, which lets Release() take it. If nobody releases
      // it, the answer still goes out after WAIT_LIMIT.
      changed_.wait_for(lock, WAIT_LIMIT, [&] { return released_; });
      res.set_content(OTHER_GOOD, "application/json");
    });
    server_.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      // The full size is announced as the content length but half of the bytes are written, so the
      // client can tell that the body is incomplete.
      res.set_content_provider(GOOD.size(), "application/json", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write(GOOD.data(), GOOD.size() / 2);
        return false;  // the connection closes mid-body
      });
    });
    server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      // A chunked body announces no length, so the client has to stop by a limit of its own. Once
      // it hangs up, the write fails, and returning that false ends the handler.
      res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
        const std::string spaces(4096, ' ');
        return sink.write(spaces.data(), spaces.size());
      });
    });
    // Binding happens here and not in the thread, so port_ is known before the constructor returns
    // and Url() can be used at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ConfigServer() {
    // Release comes first: a handler still held in "/slow" would otherwise keep the join waiting
    // until its time limit. The stop must precede the join, because the thread ends only when
    // listening does.
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void Release() {
    std::lock_guard guard(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  int requests() {
    std::lock_guard guard(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  std::map<std::string, std::string> pages_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  int requests_ = 0;
};

// A world whose menu scene holds a NetworkManager with this address; the setting "remoteConfig.url"
// is set when `setting` is not empty. What ConfigsLoaded handed over is in `loaded`.
class ConfigWorld {
 public:
  // The directory name is derived from both addresses, so worlds with different addresses, which
  // may be alive together, do not write their menu scene to the same place. The address is pasted
  // into the JSON unescaped and so must hold no quote or backslash. The subscription is made here,
  // before a scene can be loaded, so that a document handed over in the very first frame is
  // recorded too.
  explicit ConfigWorld(const std::string& sceneUrl, const std::string& setting = "")
      : content_("remote-config-" + std::to_string(std::hash<std::string>()(sceneUrl + " " + setting))),
        world_(engine::WorldConfig{"config", 1, {{"content.dir", content_.dir()}}}) {
    // Silences the output only: the lines stay readable through Lines(), which Refusals() depends
    // on.
    world_.logger().SetSink(nullptr);
    if (!setting.empty()) world_.SetSetting(NetworkManager::URL_SETTING, setting);
    content_.Write("scenes/MainMenu.json",
                   R"({"objects": [{"name": "NetworkManager", "components": [{"type": "NetworkManager", )"
                   R"("fields": {"configsUrl": ")" +
                       sceneUrl + R"("}}]}]})");
    data::RegisterDataComponents(world_.Get<engine::ComponentRegistry>());
    engine::InstallSceneLoader(world_);
    subscription_ = NetworkManager::ConfigsLoaded(world_).Subscribe(
        [this](const std::string& text) { loaded.push_back(text); });
  }

  engine::World& world() { return world_; }
  engine::KeyValueStore& store() { return world_.Get<engine::KeyValueStore>(); }

  // Loads the menu scene and runs its first frame.
  void OpenMenu() {
    ASSERT_TRUE(world_.LoadScene("MainMenu"));
    world_.Step(0.02);
  }
  // Short frames until the fetch has settled one way or the other, within WAIT_LIMIT of real time.
  void Settle() {
    const auto until = std::chrono::steady_clock::now() + WAIT_LIMIT;
    while (world_.Get<engine::WebRequests>().pending() > 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world_.Step(0.001);
    }
    world_.Step(0.001);
  }
  // Recognises a refusal by a fragment of its log text, over the whole life of the world. If that
  // wording changes, the tests expecting 1 fail, but those expecting 0 go on passing.
  int Refusals() {
    int count = 0;
    for (const auto& line : world_.logger().Lines()) {
      count += line.text.find("remote configuration from") != std::string::npos ? 1 : 0;
    }
    return count;
  }

  // Declared before world_ and subscription_, hence destroyed after them, so the callback cannot
  // outlive the vector it appends to.
  std::vector<std::string> loaded;

 private:
  // Must stay ahead of world_, whose initializer reads content_.dir(); members are built in the
  // order of their declaration.
  datatest::ContentCopy content_;
  engine::World world_;
  engine::World::Scope scope_{world_};
  core::Subscription subscription_;
};

TEST(RemoteConfig, AGoodDocumentReadsWithEveryKeyAndMissingKeysReadAsNothing) {
  std::string error;
  const auto config = RemoteConfig::Parse(GOOD, error);
  ASSERT_TRUE(config) << error;
  EXPECT_TRUE(config->IsAdsActive);
  ASSERT_EQ(config->Apps.size(), 2u);
  const RemoteConfig::App* us = config->FindApp("com.rooster.arena");
  ASSERT_NE(us, nullptr);
  EXPECT_EQ(us->v_and, 5);
  EXPECT_EQ(us->v_ios, 3);
  EXPECT_EQ(us->AdsPeriod, 90);
  // A missing AdsPeriod stays distinguishable from 0, whereas a missing v_and, checked below,
  // reads as plain 0.
  EXPECT_EQ(config->Apps[1].AdsPeriod, std::nullopt);
  EXPECT_EQ(config->NewestVersion("com.rooster.arena", false), 5);
  EXPECT_EQ(config->NewestVersion("com.rooster.arena", true), 3);
  // An unknown app gives -1, which cannot be mistaken for the 0 of a listed app without a version.
  EXPECT_EQ(config->NewestVersion("com.rooster.unknown", false), -1);
  EXPECT_EQ(config->Apps[1].v_and, 0);
  EXPECT_EQ(config->Apps[1].Name, "Rooster Farm");
  EXPECT_TRUE(config->newGameBanner.IsActive);
  EXPECT_EQ(config->newGameBanner.gameTitle, "Farm!");

  const auto empty = RemoteConfig::Parse("{}", error);
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->IsAdsActive);
  EXPECT_TRUE(empty->Apps.empty());
  EXPECT_FALSE(empty->newGameBanner.IsActive);
}

TEST(RemoteConfig, MalformedDocumentsAndWrongTypesAreRefusedWithTheReason) {
  // Each reason is a fragment to be found in the error. Entries are counted from 1, so the bad Id
  // at index 1 is reported as entry 2. 99999999999 has no fraction yet is refused like 4.5, so the
  // range counts as well. The last text is valid JSON, 12 bytes over the limit with its braces and
  // key, so only its length can be the reason.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"IsAdsActive": true)", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"IsAdsActive": "yes"})", "\"IsAdsActive\" is not true or false"},
      {R"({"Apps": {"Id": "x"}})", "\"Apps\" is not a list"},
      {R"({"Apps": [7]})", "\"Apps\" entry 1: is not an object"},
      {R"({"Apps": [{"Id": "a"}, {"Id": 5}]})", "\"Apps\" entry 2: \"Id\" is not text"},
      {R"({"Apps": [{"v_and": 4.5}]})", "\"v_and\" is not a whole number"},
      {R"({"Apps": [{"AdsPeriod": 99999999999}]})", "\"AdsPeriod\" is not a whole number"},
      {R"({"NewGameBanner": true})", "\"NewGameBanner\" is not an object"},
      {R"({"NewGameBanner": {"IsActive": 1}})", "\"NewGameBanner\": \"IsActive\" is not true or false"},
      {"{\"Name\": \"" + std::string(RemoteConfig::MAX_DOCUMENT_BYTES, 'x') + "\"}", "longer than"},
  };
  for (const auto& [text, reason] : cases) {
    // Fresh for each case, so a reason left by the previous one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(RemoteConfig::Parse(text, error)) << text.substr(0, 60);
    EXPECT_NE(error.find(reason), std::string::npos) << text.substr(0, 60) << ": " << error;
  }
}

TEST(NetworkManager, AGoodDocumentIsFetchedOnceAKeptAndHandedToEveryMenu) {
  ConfigServer server({{"good", GOOD}});
  ConfigWorld w(server.Url("/page/good"));
  w.OpenMenu();
  w.Settle();
  ASSERT_EQ(w.loaded, std::vector<std::string>{GOOD});
  EXPECT_EQ(NetworkManager::cachedResponse(w.world()), GOOD);
  EXPECT_EQ(w.store().GetString(NetworkManager::LAST_GOOD_KEY), GOOD);
  // Loading the scene again brings a new menu in the same world. It is served from the cached
  // response, which is why the request count stays at 1.
  w.OpenMenu();
  w.Settle();
  EXPECT_EQ(w.loaded, (std::vector<std::string>{GOOD, GOOD})) << "the second menu gets it at once";
  EXPECT_EQ(server.requests(), 1) << "once per run";
  EXPECT_EQ(w.Refusals(), 0);
}

TEST(NetworkManager, TheSettingOverridesTheScenesAddressAndWithNeitherNothingIsFetched) {
  ConfigServer server({{"good", GOOD}});
  // The server has no page "gone", so using the scene's address would show up as a refusal and, if
  // tried besides the setting's, as a second request.
  ConfigWorld overridden(server.Url("/page/gone"), server.Url("/page/good"));
  overridden.OpenMenu();
  overridden.Settle();
  EXPECT_EQ(overridden.loaded, std::vector<std::string>{GOOD});
  ConfigWorld none("");
  none.OpenMenu();
  none.Settle();
  EXPECT_TRUE(none.loaded.empty());
  EXPECT_EQ(none.Refusals(), 0);
  EXPECT_EQ(server.requests(), 1);
}

// Each bad answer is refused with one log line; the last good document of the store goes to the
// menu instead, and nothing at all without one. The next menu fetches again.
TEST(NetworkManager, ABadAnswerIsRefusedOnceAndTheLastGoodDocumentStays) {
  ConfigServer server({{"malformed", R"({"IsAdsActive": tr)"}, {"wrong", R"({"Apps": [{"v_and": "5"}]})"}});
  struct Case {
    std::string path;
    std::string reason;
  };
  const std::vector<Case> cases = {{"/page/malformed", "not JSON"},
                                   {"/page/wrong", "\"v_and\" is not a whole number"},
                                   {"/page/missing", "HTTP status 404"},
                                   {"/cut", "connection broke"},
                                   {"/endless", "larger than"}};
  for (const Case& c : cases) {
    // Five answers, each without and with a stored document, make ten separate worlds, so no log
    // line or cached response carries over.
    for (const bool stored : {false, true}) {
      ConfigWorld w(server.Url(c.path));
      // Has to be stored before the menu opens, since the fallback is handed over as soon as the
      // fetch fails.
      if (stored) w.store().SetString(NetworkManager::LAST_GOOD_KEY, OTHER_GOOD);
      w.OpenMenu();
      w.Settle();
      EXPECT_EQ(w.Refusals(), 1) << c.path;
      EXPECT_TRUE(support::Logged(w.world(), c.reason)) << c.path;
      EXPECT_EQ(w.loaded, stored ? std::vector<std::string>{OTHER_GOOD} : std::vector<std::string>{})
          << c.path;
      // The fallback reaches the menu without becoming the cached response; otherwise a later menu
      // would take it for this run's answer and not fetch.
      EXPECT_EQ(NetworkManager::cachedResponse(w.world()), "") << c.path;
      EXPECT_EQ(w.store().GetString(NetworkManager::LAST_GOOD_KEY), stored ? OTHER_GOOD : "") << c.path;
    }
  }
}

TEST(NetworkManager, AServerThatDoesNotAnswerInTimeIsRefusedAndItsLateAnswerDropped) {
  ConfigServer server({});
  ConfigWorld w(server.Url("/slow"));
  w.store().SetString(NetworkManager::LAST_GOOD_KEY, GOOD);
  w.OpenMenu();
  EXPECT_TRUE(w.loaded.empty()) << "the menu does not wait";
  // Six steps of one second pass the 5 second limit in world time while hardly any real time goes
  // by, so the server is still holding its answer.
  for (int frame = 0; frame < 6; ++frame) w.world().Step(1);  // the world's clock passes the time-out
  EXPECT_EQ(w.Refusals(), 1);
  EXPECT_TRUE(support::Logged(w.world(), "no whole answer within 5 seconds"));
  EXPECT_EQ(w.loaded, std::vector<std::string>{GOOD});
  // Released only after the refusal was checked. The server now sends OTHER_GOOD, which must
  // appear neither in `loaded` nor in the cache nor in the store.
  server.Release();
  w.Settle();
  EXPECT_EQ(w.loaded, std::vector<std::string>{GOOD}) << "the late answer is dropped";
  EXPECT_EQ(NetworkManager::cachedResponse(w.world()), "");
  EXPECT_EQ(w.store().GetString(NetworkManager::LAST_GOOD_KEY), GOOD);
}

TEST(RemotePictures, APictureIsDownloadedOnceAndAMissingOneAnswersNullEachTime) {
  ConfigServer server({{"icon", PICTURE}});
  // No menu is opened in this world, so the requests counted below come from the pictures alone.
  ConfigWorld w("");
  data::RemotePictures& pictures = w.world().Get<data::RemotePictures>();
  std::vector<std::string> seen;
  const auto keep = [&seen](const std::vector<uint8_t>* picture) {
    seen.push_back(picture ? std::string(picture->begin(), picture->end()) : "none");
  };
  pictures.Load(server.Url("/page/icon"), keep);
  pictures.Load(server.Url("/page/icon"), keep);  // while the first is on its way
  pictures.Load(server.Url("/page/gone"), keep);
  w.Settle();
  std::sort(seen.begin(), seen.end());  // the two downloads end in either order
  // Both lists are sorted, so the comparison depends on neither the order of arrival nor how the
  // picture's bytes rank against "none".
  std::vector<std::string> wanted = {PICTURE, PICTURE, "none"};
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(seen, wanted);
  EXPECT_TRUE(
      support::Logged(w.world(), "error request [" + server.Url("/page/gone") + ", HTTP status 404]"));
  // There is no Settle before the check: a kept picture has to reach the callback within Load
  // itself. The missing one below needs a new request and therefore settles first.
  pictures.Load(server.Url("/page/icon"), keep);
  EXPECT_EQ(seen.back(), PICTURE) << "kept: answered at once";
  pictures.Load(server.Url("/page/gone"), keep);
  w.Settle();
  EXPECT_EQ(seen.back(), "none");
  EXPECT_EQ(server.requests(), 3) << "one download of the picture, two tries of the missing one";
}

}  // namespace
