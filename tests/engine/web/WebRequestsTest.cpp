/*
 * Checks web requests against a small HTTP server run by the test itself on another thread.
 * Requests are started on the world's thread, and their answers are handed to callbacks while the
 * world steps, so tests keep stepping until none is pending. Record stores what a callback
 * received, and also whether a step was running and on which thread. The server can hold an answer
 * back, which lets tests provoke a timeout or end the world while requests are still open.
 */
#include "engine/web/WebRequests.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/World.h"

using engine::WebRequests;
using engine::WebResponse;
using engine::World;
using engine::WorldConfig;

namespace {

// Every wait of these tests gives up after this long, so a broken build fails instead of hanging.
constexpr auto WAIT_LIMIT = std::chrono::seconds(5);

const std::string CONFIG_TEXT = R"({"IsAdsActive": true, "Apps": []})";
// The length is given because the data contains zero bytes: without it the string would end at the
// first one, after 8 of its 18 bytes.
const std::string PICTURE_BYTES("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00", 18);

// A web server on a free port of 127.0.0.1. "/slow" holds its answer until Release().
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/config", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(CONFIG_TEXT, "application/json");
    });
    server_.Get("/icon.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PICTURE_BYTES, "image/png");
    });
    server_.Get("/moved",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/config"); });
    // Counts the arrival, wakes whoever waits for it, then sleeps until released_ is set. Waiting
    // gives up the mutex, so further slow requests can arrive meanwhile. If nobody releases it the
    // handler answers anyway after the wait limit.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++slowArrived_;
      changed_.notify_all();
      changed_.wait_for(lock, WAIT_LIMIT, [&] { return released_; });
      ++slowAnswered_;
      res.set_content("late", "text/plain");
    });
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // Other error statuses keep the body they have; the text for 404 is what the failure test
      // expects back.
      if (res.status == 404) res.set_content("no such page", "text/plain");
    });
    // Binding happens before the thread starts, so port_ is set by the time Url can be called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LocalServer() {
    // Release has to come first: a handler still holding its answer would keep the server thread
    // busy, and join would wait for it.
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  bool WaitForSlowRequests(int count) {
    // Returns false if fewer than count requests arrive within the limit. The count is checked
    // before sleeping, so arrivals before this call are not missed.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, WAIT_LIMIT, [&] { return slowArrived_ >= count; });
  }
  int SlowAnswered() {
    std::lock_guard guard(mutex_);
    return slowAnswered_;
  }
  void Release() {
    std::lock_guard guard(mutex_);
    released_ = true;
    // Arrivals and the release share one condition variable, so everyone is woken and each waiter
    // checks its own condition.
    changed_.notify_all();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  // Guarded by mutex_, like the two counters and released_ below: the handlers run on server
  // threads while the test reads from its own.
  std::condition_variable changed_;
  int slowArrived_ = 0;
  int slowAnswered_ = 0;
  bool released_ = false;
};

// A port of 127.0.0.1 that nothing listens on: bound once, then let go.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port asks the system to pick a free one. getsockname then reads back which it
  // chose, in network byte order, hence the ntohs.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

std::unique_ptr<World> MakeWorld(std::string timeoutSeconds = "") {
  WorldConfig config;
  // With an empty argument the key is left out altogether, so the world uses its own default
  // timeout.
  if (!timeoutSeconds.empty()) config.settings["web.timeoutSeconds"] = timeoutSeconds;
  auto world = std::make_unique<World>(config);
  world->logger().SetSink(nullptr);
  return world;
}

// What a callback saw, and where it ran.
struct Delivery {
  // Stays empty until the callback runs, which tells no answer apart from a failed one.
  std::optional<WebResponse> response;
  bool duringStep = false;
  std::thread::id thread;
};

WebRequests::Callback Record(World& world, Delivery& delivery) {
  // Both are captured by reference, so the world and the delivery must outlive the request.
  return [&world, &delivery](const WebResponse& response) {
    delivery.response = response;
    delivery.duringStep = world.IsStepping();
    delivery.thread = std::this_thread::get_id();
  };
}

// Steps the world until every request has been answered (or the wait limit has passed).
bool StepUntilAnswered(World& world) {
  const auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
  // Stepping is what hands out the answers; merely waiting would never bring pending down to zero.
  // The short sleep leaves the network threads time to work.
  while (world.Get<WebRequests>().pending() > 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    world.Step(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(WebRequestsTest, TextAndBytesArriveOnTheWorldsThreadDuringAStep) {
  LocalServer server;
  auto world = MakeWorld();
  WebRequests& web = world->Get<WebRequests>();
  Delivery text;
  Delivery bytes;
  Delivery redirected;
  web.GetText(server.Url("/config"), Record(*world, text));
  web.GetBytes(server.Url("/icon.png"), Record(*world, bytes));
  web.GetText(server.Url("/moved"), Record(*world, redirected));
  // Requests count as pending at once, and no callback may run inside the call that starts them.
  EXPECT_EQ(web.pending(), 3u);
  EXPECT_FALSE(text.response);

  ASSERT_TRUE(StepUntilAnswered(*world));
  for (const Delivery* d : {&text, &bytes, &redirected}) {
    ASSERT_TRUE(d->response);
    EXPECT_TRUE(d->response->ok);
    EXPECT_EQ(d->response->status, 200);
    EXPECT_EQ(d->response->error, "");
    EXPECT_TRUE(d->duringStep);
    // The callback ran on the thread that steps the world, so it can touch the world without a
    // lock.
    EXPECT_EQ(d->thread, std::this_thread::get_id());
  }
  EXPECT_EQ(text.response->text, CONFIG_TEXT);
  // A text request fills text and leaves bytes empty; a byte request does the opposite.
  EXPECT_TRUE(text.response->bytes.empty());
  EXPECT_EQ(redirected.response->text, CONFIG_TEXT);
  EXPECT_EQ(bytes.response->bytes, std::vector<uint8_t>(PICTURE_BYTES.begin(), PICTURE_BYTES.end()));
  EXPECT_EQ(bytes.response->text, "");
}

TEST(WebRequestsTest, FailuresComeThroughTheCallback) {
  LocalServer server;
  struct Case {
    std::string url;
    int status;
    std::string text;
  };
  // The missing page is the one case with an HTTP answer, so it keeps its status and body although
  // ok is false. The others never get one and report status 0 with no text. In the last, substr(4)
  // cuts "http" off the address so that "https" can take its place.
  const std::vector<Case> cases = {
      {server.Url("/missing"), 404, "no such page"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config", 0, ""},
      {"", 0, ""},
      {"not a web address", 0, ""},
      {"ftp://127.0.0.1/config", 0, ""},
      {"http://", 0, ""},
      {"http://:8080/config", 0, ""},
      {"http://127.0.0.1:99999/config", 0, ""},
      {"http://127.0.0.1:80x/config", 0, ""},
      {"http://127.0.0.1:/config", 0, ""},
      {"http://player@127.0.0.1/config", 0, ""},
      {"http://[::1/config", 0, ""},
      {server.Url("/con fig"), 0, ""},
      // https where the other end speaks plain http: the handshake fails cleanly.
      {"https" + server.Url("/config").substr(4), 0, ""},
  };
  auto world = MakeWorld();
  WebRequests& web = world->Get<WebRequests>();
  // Sized before any request starts: the callbacks hold references to the elements, which a
  // growing vector would move.
  std::vector<Delivery> deliveries(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) web.GetText(cases[i].url, Record(*world, deliveries[i]));
  // Index 2 is the empty address.
  EXPECT_FALSE(deliveries[2].response);  // even a refused address is answered in a step

  ASSERT_TRUE(StepUntilAnswered(*world));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    ASSERT_TRUE(deliveries[i].response);
    const WebResponse& response = *deliveries[i].response;
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, cases[i].status);
    EXPECT_EQ(response.text, cases[i].text);
    EXPECT_NE(response.error, "");
    EXPECT_TRUE(deliveries[i].duringStep);
  }
}

TEST(WebRequestsTest, AnAnswerLongerThanTheRequestsBoundFailsAndOneWithinItArrives) {
  LocalServer server;
  auto world = MakeWorld();
  WebRequests& web = world->Get<WebRequests>();
  Delivery tooLong;
  Delivery fits;
  // One byte less than the answer needs. The request below allows exactly its size, so the bound
  // itself is still accepted.
  web.GetText(server.Url("/config"), Record(*world, tooLong), CONFIG_TEXT.size() - 1);
  web.GetBytes(server.Url("/icon.png"), Record(*world, fits), PICTURE_BYTES.size());
  ASSERT_TRUE(StepUntilAnswered(*world));
  ASSERT_TRUE(tooLong.response && fits.response);
  EXPECT_FALSE(tooLong.response->ok);
  EXPECT_EQ(tooLong.response->text, "");
  EXPECT_NE(tooLong.response->error.find("larger than " + std::to_string(CONFIG_TEXT.size() - 1) + " bytes"),
            std::string::npos)
      << tooLong.response->error;
  EXPECT_TRUE(fits.response->ok);
  EXPECT_EQ(fits.response->bytes.size(), PICTURE_BYTES.size());
}

TEST(WebRequestsTest, ASlowAnswerTimesOut) {
  LocalServer server;
  // Far below the wait limit, so the request gives up before the server would answer by itself.
  auto world = MakeWorld("0.2");
  Delivery slow;
  world->Get<WebRequests>().GetText(server.Url("/slow"), Record(*world, slow));
  ASSERT_TRUE(StepUntilAnswered(*world));
  ASSERT_TRUE(slow.response);
  EXPECT_FALSE(slow.response->ok);
  EXPECT_EQ(slow.response->status, 0);
  EXPECT_NE(slow.response->error, "");
}

TEST(WebRequestsTest, TheWorldsEndAbandonsRequestsInFlight) {
  LocalServer server;
  // Far above the wait limit, so no timeout can end these requests in place of the world. The
  // server is declared first and therefore outlives the world.
  auto world = MakeWorld("30");
  WebRequests& web = world->Get<WebRequests>();
  // More than the workers take at once, so some are still queued.
  constexpr int REQUESTS = WebRequests::MAX_WORKERS + 2;
  int called = 0;
  for (int i = 0; i < REQUESTS; ++i)
    web.GetText(server.Url("/slow"), [&called](const WebResponse&) { ++called; });
  world->Step(0.02);
  // Every worker is now held inside a request and the two extra ones have none to take them.
  ASSERT_TRUE(server.WaitForSlowRequests(WebRequests::MAX_WORKERS));

  // The server still holds every answer: the world's end does not wait for them.
  world.reset();
  // Had the world waited for its answers, the handlers would have run into their limit and been
  // counted here.
  EXPECT_EQ(server.SlowAnswered(), 0);
  // Abandoned requests are dropped without a callback, not reported as failures.
  EXPECT_EQ(called, 0);
  server.Release();
}

}  // namespace
