#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"

namespace character {

// How a remote copy follows the samples its owner streams: it shows the owner's state a fixed delay
// behind the network clock, between the two received samples around that moment, and never guesses
// beyond the newest one. Shared by characters and vehicles; a record is anything with a `time` (the
// network-clock time at which it was received here).
namespace buffered_samples {

// Remote copies show the owner's state this long after it arrived.
constexpr double INTERPOLATION_DELAY = 0.2;
constexpr size_t MAX_RECORDS = 4;

// What to show at a render time.
struct Pick {
  enum class Kind {
    Hold,   // nothing to show yet: keep the current pose
    Snap,   // show records[index] as it is
    Blend,  // between records[index] and records[index + 1] by t
  };
  Kind kind = Kind::Hold;
  size_t index = 0;
  float t = 0;
};

// Appends a record, dropping the oldest beyond MAX_RECORDS.
template <class Record>
void Add(std::vector<Record>& records, Record record) {
  records.push_back(std::move(record));
  if (records.size() > MAX_RECORDS) records.erase(records.begin());
}

// One record is shown at once. With more, the copy shows the last record received before the render
// time blended towards the next; past the newest it holds the newest, and while every record is
// newer than the render time it keeps its pose.
template <class Record>
Pick Choose(const std::vector<Record>& records, double renderTime) {
  if (records.empty()) return {};
  if (records.size() == 1) return {Pick::Kind::Snap, 0, 0};
  for (size_t i = records.size(); i-- > 0;) {
    if (records[i].time >= renderTime) continue;
    if (i + 1 == records.size()) return {Pick::Kind::Snap, i, 0};
    // records[i + 1] is at or after the render time, so strictly later than records[i].
    const double span = records[i + 1].time - records[i].time;
    const float t = engine::Mathf::Clamp01(static_cast<float>((renderTime - records[i].time) / span));
    return {Pick::Kind::Blend, i, t};
  }
  return {};
}

}  // namespace buffered_samples

}  // namespace character
