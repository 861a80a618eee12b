#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/WorldSystem.h"
#include "engine/web/WebResponse.h"

namespace engine {

class World;

// The world's HTTP GET requests (http://, and https:// where the system supports it). A request runs
// on a small pool of worker threads; its callback runs later on the world's thread, in the Network
// phase of a World::Step, never inside the Get call and never on a worker. Each request gives up after
// the world setting "web.timeoutSeconds" (10 by default) without progress. Requests still running when
// the world ends are abandoned: their connections are shut and their callbacks dropped uncalled.
class WebRequests : public WorldSystem {
 public:
  static constexpr int MAX_WORKERS = 4;
  static constexpr int DEFAULT_TIMEOUT_SECONDS = 10;
  static constexpr size_t MAX_BODY_BYTES = 32u << 20;

  using Callback = std::function<void(const WebResponse&)>;

  explicit WebRequests(World& world);
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // The body arrives in WebResponse::text; a longer body than maxBytes fails the request.
  void GetText(std::string_view url, Callback callback, size_t maxBytes = MAX_BODY_BYTES);
  // The body arrives in WebResponse::bytes (pictures); the same bound.
  void GetBytes(std::string_view url, Callback callback, size_t maxBytes = MAX_BODY_BYTES);

  // Requests whose callback has not run yet.
  size_t pending() const { return callbacks_.size(); }

  void Network() override;

 private:
  struct Pool;

  void Start(std::string_view url, bool wantBytes, size_t maxBytes, Callback callback);
  double TimeoutSeconds() const;

  World& world_;
  std::unique_ptr<Pool> pool_;
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, Callback> callbacks_;  // touched on the world's thread only
};

}  // namespace engine
