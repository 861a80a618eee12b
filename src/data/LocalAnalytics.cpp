/*
 * Writes each event to the log as one line, then keeps it in a queue that drops its oldest entry
 * past KEPT_EVENTS.
 */
#include "data/LocalAnalytics.h"

#include "engine/World.h"

namespace data {

void LocalAnalytics::Report(std::string name, std::vector<std::pair<std::string, Value>> parameters) {
  // A balance of 10 reads "analytics: Currency Currency=10".
  std::string line = "analytics: " + name;
  for (const auto& [key, value] : parameters) {
    line += " " + key + "=";
    if (const int* number = std::get_if<int>(&value)) {
      line += std::to_string(*number);
    } else {
      line += std::get<std::string>(value);
    }
  }
  world_.logger().Write(engine::LogLevel::Info, line);
  events_.push_back({std::move(name), std::move(parameters)});
  if (events_.size() > KEPT_EVENTS) events_.pop_front();
}

}  // namespace data
