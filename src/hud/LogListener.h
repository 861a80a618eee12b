#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace hud {

// The log panel: while enabled it shows the lines the game writes to its log, each after a line
// break, the newest at the bottom. It shows at most MAX_SHOWN_LINES of them; the older ones give way.
class LogListener : public engine::Component {
 public:
  static constexpr size_t MAX_SHOWN_LINES = 12;

  engine::Text* log = nullptr;
  // The text shown.
  std::string logStr;
  // The last line.
  std::string output;

  void OnEnable() override;
  void Update() override;

 private:
  // Logger::Written() when this panel last looked.
  uint64_t seen_ = 0;
};

}  // namespace hud
