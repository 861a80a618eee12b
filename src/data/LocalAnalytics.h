#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/WorldSystem.h"

namespace engine {
class World;
}

namespace data {

// Local stand-in for an analytics service: the game's custom events ("Currency", "BuyGood") are
// kept in memory for the world's run and written to its log. Nothing leaves the process.
class LocalAnalytics : public engine::WorldService {
 public:
  static constexpr size_t KEPT_EVENTS = 500;

  using Value = std::variant<int, std::string>;
  struct CustomEvent {
    std::string name;
    std::vector<std::pair<std::string, Value>> parameters;
  };

  explicit LocalAnalytics(engine::World& world) : world_(world) {}

  void Report(std::string name, std::vector<std::pair<std::string, Value>> parameters);
  // The last KEPT_EVENTS events, oldest first.
  const std::deque<CustomEvent>& events() const { return events_; }

 private:
  engine::World& world_;
  std::deque<CustomEvent> events_;
};

}  // namespace data
