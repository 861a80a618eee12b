/*
 * Builds a table of command-line options and walks the arguments through it. Flag and Option
 * append entries, each holding a reader that writes straight into a variable of the caller, so
 * those variables must outlive every Parse call. Parse looks an argument's name up with Find,
 * takes its value from the same or the next argument and hands the text to the reader. The Add
 * functions fill in entries that several programs share, converting units and building the lists
 * of names. The Read functions at the end serve as building blocks for a program's own readers.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "app/GameModeNames.h"
#include "service/EnetClientTransport.h"

namespace app {

namespace {

constexpr const char* SEED_VALUES = "a whole number from 0 to 18446744073709551615";
constexpr double MAX_DELAY_MS = 10000;

// Accepts the text only if from_chars consumes all of it: "16" is read, while "16ms", " 16", "+16"
// and an out-of-range number are refused. A minus sign is refused for unsigned types, so a seed of
// "-1" does not wrap around. `out` is written only on success.
template <class T>
bool ReadNumber(const std::string& text, T& out) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool ReadGameMode(const std::string& text, core::GameMode& out) {
  const std::optional<core::GameMode> mode = GameModeFromName(text);
  if (mode) out = *mode;
  return mode.has_value();
}

bool ReadMapID(const std::string& text, data::MapID& out) {
  const std::optional<data::MapID> map = data::MapIDFromName(text);
  if (map) out = *map;
  return map.has_value();
}

// A number from 0 to `high` in the option's unit, stored as `scale` times it.
bool ReadScaled(const std::string& text, double high, double scale, double& out) {
  double value = 0;
  // from_chars reads "inf" and "nan" as doubles. NaN would pass both range comparisons, so
  // isfinite has to refuse it.
  if (!ReadNumber(text, value) || !std::isfinite(value) || value < 0 || value > high) return false;
  out = value * scale;
  return true;
}

void AddDelayOption(CommandLine& table, std::string name, std::string help, double& seconds) {
  // The factor 0.001 turns milliseconds into seconds: "50" is stored as 0.05. The upper limit is
  // MAX_DELAY_MS, which the text for the user repeats and must match.
  table.Option(std::move(name), "MS", std::move(help), "a number of milliseconds from 0 to 10000",
               [&seconds](const std::string& t) { return ReadScaled(t, MAX_DELAY_MS, 0.001, seconds); });
}

void AddPercentOption(CommandLine& table, std::string name, std::string help, double& probability) {
  // The factor 0.01 turns a percentage into a probability: "5" is stored as 0.05 and "100" as 1.
  table.Option(std::move(name), "PCT", std::move(help), "a percentage from 0 to 100",
               [&probability](const std::string& t) { return ReadScaled(t, 100, 0.01, probability); });
}

std::string GameModeNameList() {
  std::string list;
  // The cast relies on the modes being numbered from 0 to GAME_MODE_COUNT - 1 without gaps.
  for (int i = 0; i < GAME_MODE_COUNT; ++i) {
    list += (i ? ", " : "") + std::string(GameModeName(static_cast<core::GameMode>(i)));
  }
  return list;
}

std::string MapNameList() {
  std::string list;
  for (int i = 0; i < data::MAP_ID_COUNT; ++i) {
    list += (i ? ", " : "") + std::string(data::MapIDName(static_cast<data::MapID>(i)));
  }
  return list;
}

}  // namespace

void CommandLine::Flag(std::string name, bool& target, std::string help) {
  // The empty value name is what marks an entry as a flag for Parse and Usage. The reader ignores
  // its text and cannot fail.
  entries_.push_back({std::move(name), "", std::move(help), "", [&target](const std::string&) {
                        target = true;
                        return true;
                      }});
}

void CommandLine::Option(std::string name, std::string valueName, std::string help, std::string expected,
                         Reader read) {
  entries_.push_back(
      {std::move(name), std::move(valueName), std::move(help), std::move(expected), std::move(read)});
}

// The first entry of a name wins, so a second one added under the same name is never reached. The
// pointer is into entries_ and holds only until another entry is added.
const CommandLine::Entry* CommandLine::Find(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Readers run as the arguments are met. When an option is repeated the last value stands, and
// after a failure the targets of the earlier arguments have already changed.
bool CommandLine::Parse(std::span<const std::string> args, std::string& error) const {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only the first '=' splits, so a value may itself contain one: "--name=a=b" gives "--name"
    // and "a=b". "--name=" gives a value that is present but empty, which goes to the reader
    // instead of counting as missing.
    if (const size_t equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    const Entry* entry = Find(name);
    if (!entry) {
      error = "unknown option \"" + args[i] + "\"";
      return false;
    }
    if (entry->valueName.empty()) {
      if (value) {
        error = name + " takes no value";
        return false;
      }
      entry->read("");
      continue;
    }
    if (!value) {
      // A following option is not a value: "--name --bot" lacks the name.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        error = name + " needs a value (" + entry->expected + ")";
        return false;
      }
      // Advancing i consumes the value, so the loop does not take it for an option. A value that
      // begins with "--" can be given only in the "--name=value" form; one with a single dash,
      // such as "-5", is passed on to the reader.
      value = args[++i];
    }
    if (!entry->read(*value)) {
      error = name + ": \"" + *value + "\" is not " + entry->expected;
      return false;
    }
  }
  return true;
}

std::string CommandLine::Usage(std::string_view synopsis) const {
  std::string text = "usage: " + std::string(synopsis) + "\n";
  for (const Entry& entry : entries_) {
    std::string left = "  " + entry.name + (entry.valueName.empty() ? "" : " " + entry.valueName);
    // Pads the left column to 24 characters so that the help texts line up. A longer name and
    // value push their help further right instead of being cut.
    if (left.size() < 24) left.resize(24, ' ');
    text += left + " " + entry.help + "\n";
  }
  return text;
}

// The default shown is read from `mode` here, so the target must hold its default before the
// option is added.
void AddModeOption(CommandLine& table, core::GameMode& mode, const std::string& purpose) {
  table.Option(
      "--mode", "MODE", purpose + " (default " + std::string(GameModeName(mode)) + "): " + GameModeNameList(),
      "a mode: " + GameModeNameList(), [&mode](const std::string& t) { return ReadGameMode(t, mode); });
}

void AddMapOption(CommandLine& table, data::MapID& map, const std::string& purpose) {
  table.Option("--map", "MAP",
               purpose + " (default " + std::string(data::MapIDName(map)) + "): " + MapNameList(),
               "a map: " + MapNameList(), [&map](const std::string& t) { return ReadMapID(t, map); });
}

void AddMapOption(CommandLine& table, std::optional<data::MapID>& map, const std::string& purpose) {
  table.Option("--map", "MAP",
               purpose + " (default: the map quick play chooses for the mode): " + MapNameList(),
               "a map: " + MapNameList(), [&map](const std::string& t) {
                 // The initial value is never seen: ReadMapID either replaces it or fails before
                 // `map` is set.
                 data::MapID value = data::MapID::Dust2;
                 if (!ReadMapID(t, value)) return false;
                 map = value;
                 return true;
               });
}

void AddSeedOption(CommandLine& table, uint64_t& seed, std::string help) {
  table.Option("--seed", "K", std::move(help), SEED_VALUES,
               [&seed](const std::string& t) { return ReadNumber(t, seed); });
}

void AddSeedOption(CommandLine& table, std::optional<uint64_t>& seed, std::string help) {
  table.Option("--seed", "K", std::move(help), SEED_VALUES, [&seed](const std::string& t) {
    // Reads into a plain number first, so a refused text leaves an unset seed unset.
    uint64_t value = 0;
    if (!ReadNumber(t, value)) return false;
    seed = value;
    return true;
  });
}

void AddContentOption(CommandLine& table, std::string& contentDir) {
  table.Option("--content", "DIR", "content folder (default: the repository's content/)", "a folder",
               [&contentDir](const std::string& t) {
                 contentDir = t;
                 return !t.empty();
               });
}

void AddLinkOptions(CommandLine& table, service::LinkConditions& link) {
  AddDelayOption(table, "--latency", "milliseconds every datagram takes, each way (default 0)", link.latency);
  AddDelayOption(table, "--jitter", "up to this many milliseconds more, drawn per datagram (default 0)",
                 link.jitter);
  AddPercentOption(table, "--loss",
                   "percent of datagrams lost; a reliable one arrives after a retransmission (default 0)",
                   link.loss);
  AddPercentOption(table, "--duplicate", "percent of unreliable datagrams that arrive twice (default 0)",
                   link.duplicate);
  AddPercentOption(table, "--reorder",
                   "percent of unreliable datagrams held back behind the next one (default 0)", link.reorder);
}

// Parses the address only to check it and stores the text, so a caller that needs host and port
// parses it again.
bool ReadServer(const std::string& text, std::string& out) {
  if (!service::EnetClientSettings::FromAddress(text)) return false;
  out = text;
  return true;
}

bool ReadSeconds(const std::string& text, double high, double& out) {
  double value = 0;
  // Zero is refused here, unlike in ReadScaled, where it is a valid setting.
  if (!ReadNumber(text, value) || !std::isfinite(value) || value <= 0 || value > high) return false;
  out = value;
  return true;
}

// Both ends of the range are accepted: with 2 and 64, "2" and "64" pass while "1" and "65" are
// refused.
bool ReadCount(const std::string& text, int low, int high, int& out) {
  int value = 0;
  if (!ReadNumber(text, value) || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace app
