#include "hud/LogListener.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/ui/Text.h"

namespace hud {

void LogListener::OnEnable() {
  seen_ = world().logger().Written();
}

void LogListener::Update() {
  const engine::Logger& logger = world().logger();
  const uint64_t written = logger.Written();
  if (written == seen_) return;
  const auto& lines = logger.Lines();
  const size_t fresh = static_cast<size_t>(std::min<uint64_t>(written - seen_, lines.size()));
  seen_ = written;
  for (size_t i = lines.size() - fresh; i < lines.size(); ++i) {
    output = lines[i].text;
    logStr += "\n" + output;
  }
  // Only the newest lines: the text starts at the line break before the oldest one shown.
  size_t breaks = static_cast<size_t>(std::count(logStr.begin(), logStr.end(), '\n'));
  size_t from = 0;
  while (breaks > MAX_SHOWN_LINES) {
    from = logStr.find('\n', from + 1);
    --breaks;
  }
  if (from > 0) logStr.erase(0, from);
  if (log) log->text = logStr;
}

}  // namespace hud
