/*
 * Downloads pictures by address, keeps the bytes of those that succeed and lets callers who ask
 * meanwhile share one request.
 */
#include "data/RemotePictures.h"

#include "engine/World.h"
#include "engine/web/WebRequests.h"

namespace data {

void RemotePictures::Load(const std::string& url, Callback callback) {
  if (const auto kept = kept_.find(url); kept != kept_.end()) {
    callback(&kept->second);
    return;
  }
  std::vector<Callback>& waiting = waiting_[url];
  waiting.push_back(std::move(callback));
  // Only the first caller in the list starts a download.
  if (waiting.size() > 1) return;
  world_.Get<engine::WebRequests>().GetBytes(
      url,
      [this, url](const engine::WebResponse& response) {
        // The list is taken out before the callbacks run, so one that calls Load again after a
        // failure starts a new download.
        std::vector<Callback> answered = std::move(waiting_[url]);
        waiting_.erase(url);
        const std::vector<uint8_t>* picture = nullptr;
        if (response.ok && !response.bytes.empty()) {
          picture = &(kept_[url] = response.bytes);
        } else {
          const std::string error = response.ok ? "the picture is empty" : response.error;
          world_.logger().Write(engine::LogLevel::Error, "error request [" + url + ", " + error + "]");
        }
        for (Callback& answer : answered) answer(picture);
      },
      MAX_PICTURE_BYTES);
}

}  // namespace data
