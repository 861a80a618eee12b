/*
 * Checks a link's length, scheme and characters before it is logged and shown; a refused one
 * leaves a warning without its text.
 */
#include "data/LocalBrowser.h"

#include <algorithm>

#include "core/IGameMessageLogger.h"
#include "engine/World.h"

namespace data {

namespace {

bool IsWebLink(std::string_view url) {
  if (url.size() > LocalBrowser::MAX_URL_LENGTH) return false;
  if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
  // Printable characters only: the link goes to a log line and to the screen.
  return std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 127; });
}

}  // namespace

bool LocalBrowser::OpenURL(std::string_view url, engine::World& world) {
  if (!IsWebLink(url)) {
    world.logger().Write(engine::LogLevel::Warning, "Browser: not a web link, not opened");
    return false;
  }
  const std::string link(url);
  world.logger().Write(engine::LogLevel::Info, "Browser: open " + link);
  // Without a message logger in the scene the link is only logged, and the result is still true.
  if (auto* messages = world.Singleton<core::IGameMessageLogger>()) messages->LogMessage(link);
  return true;
}

}  // namespace data
