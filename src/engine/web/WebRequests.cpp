/*
 * Fetches web addresses on worker threads and hands the outcomes back to the world's thread. Start
 * files the callback under a fresh id and queues a job; a worker takes it in Work, downloads it in
 * Fetch and puts the outcome in done, from which Network runs the callback. A refused address goes
 * straight to done, so failures reach the caller by the same path. The pool's mutex guards the
 * queues and the list of running clients, while callbacks_ stays with the world's thread. The
 * destructor stops the workers by shutting their connections, then joins them.
 */
#include "engine/web/WebRequests.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/World.h"

namespace engine {

namespace {

// How often the world's end shuts the connections of requests still running: a request may have
// been between its set-up and its first byte on the wire when the first shutdown came.
constexpr auto STOP_RETRY = std::chrono::milliseconds(20);

struct Address {
  std::string origin;  // "http://host:port", as the client library takes it
  std::string path;    // "/path?query", at least "/"
};

// Splits an absolute http or https address; nothing, with the reason, when it is not one we fetch.
std::optional<Address> ParseAddress(std::string_view url, std::string& error) {
  auto refuse = [&](std::string reason) {
    error = std::move(reason);
    return std::nullopt;
  };
  for (char c : url) {
    // The cast matters where char is signed: bytes above 0x7f would be negative and count as
    // control characters.
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') {
      return refuse("the address contains spaces or control characters");
    }
  }
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return refuse("not an absolute web address");
  std::string scheme(url.substr(0, schemeEnd));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return refuse("unsupported scheme \"" + scheme + "\"");
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
  if (scheme == "https") return refuse("https is not supported on this system");
#endif

  const std::string_view rest = url.substr(schemeEnd + 3);
  const size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  std::string path(authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd));
  // Without a '#', find gives npos, and erase throws for a position past the end; the min turns it
  // into size(), which erases nothing.
  path.erase(std::min(path.find('#'), path.size()));
  if (path.empty() || path[0] != '/') path.insert(0, "/");
  if (authority.find('@') != std::string_view::npos)
    return refuse("addresses with a user name are not supported");

  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  // An IPv6 host has colons of its own, so the bracketed form is split at its bracket before a
  // colon is taken for the port. The brackets stay part of the host.
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return refuse("unclosed bracket in the host");
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return refuse("unexpected text after the host");
      hasPort = true;
      port = after.substr(1);
    }
  } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    hasPort = true;
    port = authority.substr(colon + 1);
  }
  if (host.empty() || host == "[]") return refuse("the address has no host");

  int portNumber = scheme == "https" ? 443 : 80;
  if (hasPort) {
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), portNumber);
    // The number must use up the whole text, so "80a" is refused as well as an empty port or one
    // outside 1 to 65535.
    if (ec != std::errc() || end != port.data() + port.size() || port.empty() || portNumber < 1 ||
        portNumber > 65535) {
      return refuse("bad port \"" + std::string(port) + "\"");
    }
  }
  return Address{scheme + "://" + std::string(host) + ":" + std::to_string(portNumber), std::move(path)};
}

std::string Describe(httplib::Error error) {
  switch (error) {
    case httplib::Error::Connection:
      return "could not connect";
    case httplib::Error::ConnectionTimeout:
      return "timed out while connecting";
    case httplib::Error::Read:
      return "the connection broke or timed out while reading the answer";
    case httplib::Error::Write:
      return "the connection broke while sending the request";
    case httplib::Error::SSLConnection:
      return "the secure connection failed";
    case httplib::Error::SSLServerVerification:
      return "the server's certificate was not accepted";
    default:
      return "no answer (" + httplib::to_string(error) + ")";
  }
}

}  // namespace

// The worker threads and what they share with the world's thread.
struct WebRequests::Pool {
  struct Job {
    uint64_t id;
    Address address;
    bool wantBytes;
    size_t maxBytes;
    double timeoutSeconds;
  };
  struct Done {
    uint64_t id;
    WebResponse response;
  };

  std::mutex mutex;
  std::condition_variable wake;     // for workers: a job came, or the world ends
  std::condition_variable settled;  // for the world's end: a running request has finished
  // Set under the mutex so that no waiting worker misses it, but atomic because Fetch also reads
  // it during a download, without the lock.
  std::atomic<bool> stopping = false;
  // Workers waiting for a job; Start compares it with the queue to decide whether another thread
  // is needed.
  size_t idle = 0;
  std::deque<Job> jobs;
  std::vector<Done> done;
  // Clients living on the stacks of workers inside Fetch. Each is taken off the list before it is
  // destroyed, so under the mutex the pointers are valid.
  std::vector<httplib::Client*> running;
  std::vector<std::thread> threads;  // touched by the world's thread only

  // A worker's whole life: it holds the mutex except while it waits or fetches, so a slow download
  // blocks neither Start nor the other workers.
  void Work() {
    std::unique_lock lock(mutex);
    for (;;) {
      ++idle;
      wake.wait(lock, [&] { return stopping || !jobs.empty(); });
      --idle;
      if (stopping) return;
      Job job = std::move(jobs.front());
      jobs.pop_front();
      lock.unlock();
      WebResponse response = Fetch(job);
      lock.lock();
      if (!stopping) done.push_back({job.id, std::move(response)});
    }
  }

  WebResponse Fetch(const Job& job) {
    WebResponse response;
    httplib::Client client(job.address.origin);
    if (!client.is_valid()) {
      response.error = "cannot make a connection to " + job.address.origin;
      return response;
    }
    const std::chrono::duration<double> timeout(job.timeoutSeconds);
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    client.set_follow_location(true);
    {
      std::lock_guard guard(mutex);
      // Checked under the same lock that lists the client: either the world's end finds the client
      // in running and stops it, or this worker sees stopping and never connects.
      if (stopping) return response;
      running.push_back(&client);
    }

    std::string body;
    bool tooLarge = false;
    httplib::Result result = client.Get(job.address.path, [&](const char* data, size_t length) {
      // Tested before appending, so body never grows past the bound: with maxBytes 10 and 8 bytes
      // held, 2 more fit but 3 end the download.
      if (body.size() + length > job.maxBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return !stopping;
    });
    {
      std::lock_guard guard(mutex);
      running.erase(std::find(running.begin(), running.end(), &client));
    }
    settled.notify_all();

    // Comes before the general failure, because breaking off the download also makes the result an
    // error, which would hide the real reason.
    if (tooLarge) {
      response.error = "the answer is larger than " + std::to_string(job.maxBytes) + " bytes";
      return response;
    }
    if (!result) {
      response.error = Describe(result.error());
      return response;
    }
    response.status = result->status;
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) response.error = "HTTP status " + std::to_string(response.status);
    // The body is handed over for other statuses too, so a 404 has ok false, an error and the text
    // of the server's page.
    if (job.wantBytes) {
      response.bytes.assign(body.begin(), body.end());
    } else {
      response.text = std::move(body);
    }
    return response;
  }
};

WebRequests::WebRequests(World& world) : world_(world), pool_(std::make_unique<Pool>()) {}

WebRequests::~WebRequests() {
  std::unique_lock lock(pool_->mutex);
  pool_->stopping = true;
  pool_->jobs.clear();
  pool_->wake.notify_all();
  // Waiting releases the mutex, which the workers need to take their clients off the list. The
  // shutdown repeats until the list is empty.
  while (!pool_->running.empty()) {
    for (httplib::Client* client : pool_->running) client->stop();
    pool_->settled.wait_for(lock, STOP_RETRY);
  }
  // Workers need the mutex to leave their wait or finish their job, so joining with it held would
  // never end.
  lock.unlock();
  for (std::thread& thread : pool_->threads) thread.join();
}

void WebRequests::GetText(std::string_view url, Callback callback, size_t maxBytes) {
  Start(url, false, std::min(maxBytes, MAX_BODY_BYTES), std::move(callback));
}

void WebRequests::GetBytes(std::string_view url, Callback callback, size_t maxBytes) {
  Start(url, true, std::min(maxBytes, MAX_BODY_BYTES), std::move(callback));
}

void WebRequests::Start(std::string_view url, bool wantBytes, size_t maxBytes, Callback callback) {
  const uint64_t id = nextId_++;
  callbacks_.emplace(id, std::move(callback));
  std::string error;
  std::optional<Address> address = ParseAddress(url, error);
  const double timeoutSeconds = TimeoutSeconds();

  std::lock_guard guard(pool_->mutex);
  if (address) {
    pool_->jobs.push_back({id, std::move(*address), wantBytes, maxBytes, timeoutSeconds});
    // A woken worker counts as idle until it has the mutex again, but its job is still queued
    // then, so the comparison holds. With one idle worker and two queued jobs a second thread
    // starts.
    if (pool_->jobs.size() > pool_->idle && pool_->threads.size() < MAX_WORKERS) {
      try {
        pool_->threads.emplace_back([pool = pool_.get()] { pool->Work(); });
      } catch (const std::system_error& e) {
        // The workers already running take the job; without any it fails at once.
        if (pool_->threads.empty()) {
          // The mutex has been held since the push, so the last job is still this one.
          pool_->jobs.pop_back();
          error = std::string("no worker thread: ") + e.what();
          address.reset();
        }
      }
    }
    pool_->wake.notify_one();
  }
  if (!address) {
    WebResponse response;
    response.error = error;
    pool_->done.push_back({id, std::move(response)});
  }
}

double WebRequests::TimeoutSeconds() const {
  const std::string text = world_.Setting("web.timeoutSeconds");
  if (text.empty()) return DEFAULT_TIMEOUT_SECONDS;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // The whole setting must be a number: "5s" stops at the 's' and falls back to the default, as do
  // "inf" and "nan".
  if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0) {
    world_.logger().Write(LogLevel::Warning, "web: \"web.timeoutSeconds\" is not a positive number (" + text +
                                                 "); waiting " + std::to_string(DEFAULT_TIMEOUT_SECONDS) +
                                                 " seconds");
    return DEFAULT_TIMEOUT_SECONDS;
  }
  return seconds;
}

void WebRequests::Network() {
  std::vector<Pool::Done> done;
  {
    std::lock_guard guard(pool_->mutex);
    // Taking the whole list at once lets the callbacks run without the mutex. They may start new
    // requests, which lock it again; outcomes that arrive meanwhile wait for the next call.
    done.swap(pool_->done);
  }
  for (Pool::Done& finished : done) {
    auto it = callbacks_.find(finished.id);
    if (it == callbacks_.end()) continue;
    // Moved out and erased before the call, since a callback that starts a request inserts into
    // callbacks_ and would invalidate the iterator. The finished request no longer counts in
    // pending() either.
    Callback callback = std::move(it->second);
    callbacks_.erase(it);
    if (callback) callback(finished.response);
  }
}

}  // namespace engine
