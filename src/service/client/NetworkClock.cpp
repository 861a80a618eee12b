/*
 * Turns ping round trips into clock offsets, keeps a short window of them, and applies the offset
 * of the quickest to local time.
 */
#include "service/client/NetworkClock.h"

#include <algorithm>

namespace service {

void NetworkClock::AddSample(double sentAt, double relayTime, double receivedAt) {
  const double roundTrip = std::max(0.0, receivedAt - sentAt);
  // Sent at 10.0, received at 10.2 with relay reading 50.0: round trip 0.2, offset 50.0 + 0.1 -
  // 10.2 = 39.9.
  samples_.push_back({roundTrip, relayTime + roundTrip / 2 - receivedAt});
  if (samples_.size() > WINDOW) samples_.pop_front();
}

double NetworkClock::Time(double localNow) const {
  if (samples_.empty()) return 0;
  const Sample& best =
      *std::min_element(samples_.begin(), samples_.end(),
                        [](const Sample& a, const Sample& b) { return a.roundTrip < b.roundTrip; });
  // The result can step either way when the shortest sample changes or leaves the window.
  return localNow + best.offset;
}

double NetworkClock::RoundTripTime() const {
  if (samples_.empty()) return 0;
  double sum = 0;
  for (const Sample& s : samples_) sum += s.roundTrip;
  return sum / static_cast<double>(samples_.size());
}

}  // namespace service
