#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace data {

// Local stand-in for the device's browser: a link the game opens is written to the log and shown in
// the message line (core::IGameMessageLogger) when the scene has one. Only http and https links are
// opened; anything else is refused with a log line.
struct LocalBrowser {
  static constexpr size_t MAX_URL_LENGTH = 2048;

  static bool OpenURL(std::string_view url, engine::World& world);
};

}  // namespace data
