/*
 * Fetches the remote configuration document, checks it and hands its text to listeners. Start
 * either reuses the document cached in this run or calls Fetch; the answer goes to Arrived, and a
 * bad answer or a passed deadline ends in Refuse, which falls back to the stored document.
 * Progress is kept in the world's RemoteConfigState, so a fetch begun by one component can be
 * timed out by another's Update.
 */
#include "data/NetworkManager.h"

#include "data/RemoteConfig.h"
#include "data/RemoteConfigState.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/web/WebRequests.h"

namespace data {

const std::string& NetworkManager::cachedResponse(engine::World& world) {
  return world.Get<RemoteConfigState>().cachedResponse;
}

const std::string& NetworkManager::loadedResponse(engine::World& world) {
  return world.Get<RemoteConfigState>().loadedResponse;
}

core::Event<const std::string&>& NetworkManager::ConfigsLoaded(engine::World& world) {
  return world.Get<RemoteConfigState>().ConfigsLoaded;
}

void NetworkManager::Start() {
  RemoteConfigState& state = world().Get<RemoteConfigState>();
  if (!state.cachedResponse.empty()) {
    state.HandOut(state.cachedResponse);
    return;
  }
  // A fetch already under way serves this component too, as its outcome is raised through the
  // shared event.
  if (!state.fetching) Fetch();
}

void NetworkManager::Update() {
  RemoteConfigState& state = world().Get<RemoteConfigState>();
  if (state.fetching && world().time().time >= state.deadline) {
    Refuse(world(), world().Setting(URL_SETTING, configsUrl),
           "no whole answer within " + std::to_string(static_cast<int>(FETCH_TIMEOUT_SECONDS)) + " seconds");
  }
}

void NetworkManager::Fetch() {
  engine::World& w = world();
  RemoteConfigState& state = w.Get<RemoteConfigState>();
  const std::string url = w.Setting(URL_SETTING, configsUrl);
  if (url.empty()) return;  // this build has no remote configuration
  state.fetching = true;
  const uint64_t attempt = ++state.attempt;
  state.deadline = w.time().time + FETCH_TIMEOUT_SECONDS;
  // The callback holds the world and not this component, so an answer can be handled after the
  // menu is gone.
  w.Get<engine::WebRequests>().GetText(
      url,
      [&w, url, attempt](const engine::WebResponse& response) {
        const RemoteConfigState& now = w.Get<RemoteConfigState>();
        // The number matters once fetching is true again: if attempt 1 timed out and a new menu
        // began attempt 2, a late answer to 1 is dropped here.
        if (!now.fetching || now.attempt != attempt) return;  // refused already, for taking too long
        Arrived(w, url, response.text, response.ok ? "" : response.error);
      },
      RemoteConfig::MAX_DOCUMENT_BYTES);
}

void NetworkManager::Arrived(engine::World& world, const std::string& url, const std::string& text,
                             std::string error) {
  // Parse serves only as a check; its result is discarded and listeners get the text.
  if (error.empty() && !RemoteConfig::Parse(text, error)) error = "unreadable document: " + error;
  if (!error.empty()) {
    Refuse(world, url, error);
    return;
  }
  RemoteConfigState& state = world.Get<RemoteConfigState>();
  state.fetching = false;
  state.cachedResponse = text;
  world.Get<engine::KeyValueStore>().SetString(LAST_GOOD_KEY, text);
  state.HandOut(state.cachedResponse);
}

void NetworkManager::Refuse(engine::World& world, const std::string& url, const std::string& reason) {
  RemoteConfigState& state = world.Get<RemoteConfigState>();
  state.fetching = false;
  const std::string lastGood = world.Get<engine::KeyValueStore>().GetString(LAST_GOOD_KEY);
  std::string unused;
  const bool usable = !lastGood.empty() && RemoteConfig::Parse(lastGood, unused);
  world.logger().Write(engine::LogLevel::Warning,
                       "remote configuration from " + url + " refused: " + reason +
                           (usable ? "; the last good one stays" : "; the defaults stay"));
  // cachedResponse is left empty, so the next Start fetches again instead of reusing this older
  // document.
  if (usable) state.HandOut(lastGood);
}

}  // namespace data
