#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameMode.h"
#include "data/MapID.h"
#include "service/LoopbackLink.h"

namespace app {

// The options a program takes, as a table: each option is "--name value" or "--name=value", each
// flag "--name". Parse fills the targets the table was built with and refuses, with a message,
// unknown options, missing values and values their reader does not accept.
class CommandLine {
 public:
  // Reads the text into its target; false when the text is not acceptable.
  using Reader = std::function<bool(const std::string& text)>;

  void Flag(std::string name, bool& target, std::string help);
  // `expected` says what the reader accepts: "a number of seconds above 0".
  void Option(std::string name, std::string valueName, std::string help, std::string expected, Reader read);

  // The arguments without the program's name. False with the reason in `error`.
  bool Parse(std::span<const std::string> args, std::string& error) const;
  // One line per option under the synopsis.
  std::string Usage(std::string_view synopsis) const;

 private:
  struct Entry {
    std::string name;
    std::string valueName;  // empty for a flag
    std::string help;
    std::string expected;
    Reader read;
  };
  const Entry* Find(std::string_view name) const;

  std::vector<Entry> entries_;
};

// The options the game's programs share, each added to a table by one function. A program says
// what its mode and map are for ("map of the room"); the default shown is the target's value.
void AddModeOption(CommandLine& table, core::GameMode& mode, const std::string& purpose);
void AddMapOption(CommandLine& table, data::MapID& map, const std::string& purpose);
// Without the option, the map stays unset (quick play's map for the mode).
void AddMapOption(CommandLine& table, std::optional<data::MapID>& map, const std::string& purpose);
// `help` says what the seed is for and its default: "seed of every bot (default 1)".
void AddSeedOption(CommandLine& table, uint64_t& seed, std::string help);
void AddSeedOption(CommandLine& table, std::optional<uint64_t>& seed, std::string help);
void AddContentOption(CommandLine& table, std::string& contentDir);
// --latency and --jitter in milliseconds, --loss, --duplicate and --reorder in percent, each way of
// every connection the program opens.
void AddLinkOptions(CommandLine& table, service::LinkConditions& link);

// Readers for option values; each leaves `out` alone when it refuses the text.
// "HOST:PORT" with a host and a port from 1 to 65535.
bool ReadServer(const std::string& text, std::string& out);
// A number of seconds above 0, at most `high`.
bool ReadSeconds(const std::string& text, double high, double& out);
bool ReadCount(const std::string& text, int low, int high, int& out);

}  // namespace app
