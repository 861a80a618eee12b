/*
 * Turns rooster-relay's arguments into a RelayOptions and writes the matching help text. Parsing
 * starts from the defaults and walks the arguments once, so an option given twice keeps its last
 * value. Each value is checked on its own against a range, and the first bad argument ends the
 * walk with the reason in `error`. The help text reads its defaults from the same structs, so a
 * changed default shows up there by itself.
 */
#include "service/RelayOptions.h"

#include <charconv>
#include <limits>

#include "service/EnetRelayHost.h"
#include "service/Protocol.h"

namespace service {

std::string RelayUsage() {
  RelayOptions defaults;
  const RelaySettings& s = defaults.settings;
  // The ranges of --flush-ms and --half-open-timeout are spelled out here and again in
  // ParseRelayOptions, so the two must change together. Adding 0.5 rounds the flush delay to whole
  // milliseconds: 0.008 s becomes 8.5 and prints as 8, where a product a hair under 8 would
  // otherwise print as 7.
  return "usage: rooster-relay [options]\n"
         "  --port N              UDP port to listen on, 0 for any free one (default " +
         std::to_string(defaults.port) +
         ")\n"
         "  --app-version V       application version clients must send (default \"" +
         s.appVersion +
         "\")\n"
         "  --max-peers N         clients served at once, 1 to " +
         std::to_string(EnetRelayHost::MAX_PEERS) + " (default " + std::to_string(s.maxPeers) +
         ")\n"
         "  --max-rooms N         rooms held at once (default " +
         std::to_string(s.maxRooms) +
         ")\n"
         "  --rate N              messages per second a client may send before it is disconnected "
         "(default " +
         std::to_string(s.maxMessagesPerSecond) +
         ")\n"
         "  --peers-per-address N clients one IP address may have connected at once (default " +
         std::to_string(s.maxPeersPerAddress) +
         ")\n"
         "  --connects-per-second N  connection requests one IP address may send a second (default " +
         std::to_string(s.maxConnectsPerAddressPerSecond) +
         ")\n"
         "  --flush-ms N          milliseconds a client's messages may wait to share a datagram, 0 to 50 "
         "(default " +
         std::to_string(static_cast<int>(s.flushDelay * 1000 + 0.5)) +
         ")\n"
         "  --half-open-timeout S seconds a client has to complete its connection, 0.5 to 60 (default " +
         std::to_string(static_cast<int>(s.halfOpenTimeout)) +
         ")\n"
         "  --stats-interval S    seconds between stats lines (default " +
         std::to_string(static_cast<int>(defaults.statsInterval)) +
         ")\n"
         "  --help                this text\n";
}

// Leaves `out` untouched unless the whole text is a number in range. from_chars takes no leading
// space or plus sign, and reports a number too large for T, such as 70000 for a port, as an error
// instead of wrapping it.
template <class T>
static bool ReadNumber(const std::string& text, T low, T high, T& out) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over after the number, as in "12ms", fails too. The range test is a negated "inside"
  // so that "nan", which from_chars accepts for a double, is rejected: both comparisons with it
  // are false.
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high)) return false;
  out = value;
  return true;
}

std::optional<RelayOptions> ParseRelayOptions(std::span<const std::string> args, std::string& error) {
  RelayOptions options;
  RelaySettings& s = options.settings;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (size_t equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      // Only the first '=' splits, so --app-version=a=b gives the value "a=b". The value is copied
      // out before the name is cut short.
      inlineValue = name.substr(equals + 1);
      name.resize(equals);
    }
    if (name == "--help" || name == "-h") {
      // Parsing goes on after --help, so a bad argument behind it is still an error.
      options.help = true;
      continue;
    }
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      // Moves `i` past the value, so value() may run only once per option. The next argument is
      // taken even if it looks like an option: "--port --help" reports "--help" as a bad port.
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    auto bad = [&](const std::string& text, const std::string& expected) {
      error = name + ": \"" + text + "\" is not " + expected;
      return std::nullopt;
    };
    // Checked before value() runs, while args[i] is still the option itself. An option listed here
    // also needs a branch below: the last one takes whatever is left as --stats-interval.
    const bool known = name == "--port" || name == "--app-version" || name == "--max-peers" ||
                       name == "--max-rooms" || name == "--rate" || name == "--flush-ms" ||
                       name == "--stats-interval" || name == "--peers-per-address" ||
                       name == "--connects-per-second" || name == "--half-open-timeout";
    if (!known) {
      error = "unknown option \"" + args[i] + "\"";
      return std::nullopt;
    }
    std::optional<std::string> text = value();
    if (!text) {
      error = name + " needs a value";
      return std::nullopt;
    }
    if (name == "--port") {
      if (!ReadNumber<uint16_t>(*text, 0, 65535, options.port)) return bad(*text, "a port from 0 to 65535");
    } else if (name == "--app-version") {
      if (text->empty() || text->size() > MAX_VERSION_LENGTH) {
        return bad(*text, "a version of 1 to " + std::to_string(MAX_VERSION_LENGTH) + " characters");
      }
      s.appVersion = *text;
    } else if (name == "--max-peers") {
      if (!ReadNumber<size_t>(*text, 1, EnetRelayHost::MAX_PEERS, s.maxPeers)) {
        return bad(*text, "a number from 1 to " + std::to_string(EnetRelayHost::MAX_PEERS));
      }
    } else if (name == "--max-rooms") {
      if (!ReadNumber<size_t>(*text, 1, 1'000'000, s.maxRooms))
        return bad(*text, "a number from 1 to 1000000");
    } else if (name == "--rate") {
      if (!ReadNumber<int>(*text, 1, 1'000'000, s.maxMessagesPerSecond)) {
        return bad(*text, "a number from 1 to 1000000");
      }
    } else if (name == "--peers-per-address") {
      if (!ReadNumber<size_t>(*text, 1, EnetRelayHost::MAX_PEERS, s.maxPeersPerAddress)) {
        return bad(*text, "a number from 1 to " + std::to_string(EnetRelayHost::MAX_PEERS));
      }
    } else if (name == "--connects-per-second") {
      if (!ReadNumber<int>(*text, 1, 1'000'000, s.maxConnectsPerAddressPerSecond)) {
        return bad(*text, "a number from 1 to 1000000");
      }
    } else if (name == "--flush-ms") {
      int ms = 0;
      if (!ReadNumber<int>(*text, 0, 50, ms)) return bad(*text, "a number from 0 to 50");
      s.flushDelay = ms / 1000.0;
    } else if (name == "--half-open-timeout") {
      if (!ReadNumber<double>(*text, 0.5, 60, s.halfOpenTimeout)) {
        return bad(*text, "a number of seconds from 0.5 to 60");
      }
    } else if (!ReadNumber<double>(*text, 0.1, 86400, options.statsInterval)) {
      return bad(*text, "a number of seconds from 0.1 to 86400");
    }
  }
  return options;
}

}  // namespace service
