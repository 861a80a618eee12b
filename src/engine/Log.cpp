/*
 * Filters log lines by level, keeps the latest in memory and passes them to a sink. The Log
 * shorthands use the current world's logger, or standard error directly when there is none.
 */
#include "engine/Log.h"

#include <cstdio>

#include "engine/World.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

Logger::Logger(std::string name) : name_(std::move(name)) {
  // The sink captures this logger's address, so it is valid only while the logger stays in place.
  sink_ = [this](const LogLine& line) {
    std::fprintf(stderr, "[%s] %s: %s\n", name_.c_str(), LogLevelName(line.level), line.text.c_str());
  };
}

void Logger::Write(LogLevel level, std::string_view text) {
  if (level < minimum_) return;
  lines_.push_back({level, std::string(text)});
  // Keeps counting after old lines are dropped: 600 accepted lines leave 500 kept and a count of
  // 600.
  ++written_;
  if (lines_.size() > KEPT_LINES) lines_.pop_front();
  if (sink_) sink_(lines_.back());
}

namespace {
void WriteCurrent(LogLevel level, std::string_view text) {
  if (World* world = World::TryCurrent()) {
    world->logger().Write(level, text);
  } else {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
}
}  // namespace

void Log::Debug(std::string_view text) {
  WriteCurrent(LogLevel::Debug, text);
}
void Log::Info(std::string_view text) {
  WriteCurrent(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  WriteCurrent(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  WriteCurrent(LogLevel::Error, text);
}

}  // namespace engine
