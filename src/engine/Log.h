#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

// The one logger of a world: plain text lines with a level. Keeps the last lines for the log panel
// and passes each line to its sink (standard error by default, prefixed with the world's name).
class Logger {
 public:
  static constexpr size_t KEPT_LINES = 500;
  using Sink = std::function<void(const LogLine&)>;

  explicit Logger(std::string name);

  void Write(LogLevel level, std::string_view text);
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  void SetMinimumLevel(LogLevel level) { minimum_ = level; }
  const std::deque<LogLine>& Lines() const { return lines_; }
  // Lines kept since the start, those that gave way to newer ones included.
  uint64_t Written() const { return written_; }

 private:
  std::string name_;
  Sink sink_;
  LogLevel minimum_ = LogLevel::Info;
  std::deque<LogLine> lines_;
  uint64_t written_ = 0;
};

// Shorthands writing to the current world's logger (or standard error when no world is current).
struct Log {
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
};

}  // namespace engine
