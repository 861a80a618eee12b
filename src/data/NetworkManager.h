#pragma once

#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace data {

// The menu's remote configuration. On its first frame it hands the document to ConfigsLoaded: the
// one fetched earlier in this run at once; otherwise it fetches `configsUrl` (the setting
// "remoteConfig.url" when set; with neither there is nothing to fetch) over HTTP. A document that arrives
// whole within FETCH_TIMEOUT_SECONDS, at most RemoteConfig::MAX_DOCUMENT_BYTES long, and reads as
// RemoteConfig is kept for the run and in the store (LAST_GOOD_KEY). Any other outcome is refused with one
// log line, and the last good document of the store, when there is one, goes to ConfigsLoaded instead; the
// next menu tries again. An answer after the time-out is dropped. The menu never waits for any of this.
class NetworkManager : public engine::Component {
 public:
  static constexpr double FETCH_TIMEOUT_SECONDS = 5;
  static constexpr const char* URL_SETTING = "remoteConfig.url";
  static constexpr const char* LAST_GOOD_KEY = "RemoteConfig";

  std::string configsUrl;

  void Start() override;
  void Update() override;

  static const std::string& cachedResponse(engine::World& world = engine::World::Current());
  // The document ConfigsLoaded handed over last in this run (empty before the first), for a component
  // that wakes after it was raised.
  static const std::string& loadedResponse(engine::World& world = engine::World::Current());
  static core::Event<const std::string&>& ConfigsLoaded(engine::World& world = engine::World::Current());

 private:
  void Fetch();
  static void Arrived(engine::World& world, const std::string& url, const std::string& text,
                      std::string error);
  static void Refuse(engine::World& world, const std::string& url, const std::string& reason);
};

}  // namespace data
