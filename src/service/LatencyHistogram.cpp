/*
 * Counts samples into fixed buckets and reads percentiles by walking them upwards.
 */
#include "service/LatencyHistogram.h"

#include <algorithm>
#include <cmath>

namespace service {

void LatencyHistogram::Add(uint64_t microseconds) {
  ++buckets_[std::min<uint64_t>(microseconds / BUCKET_US, BUCKETS - 1)];
  ++count_;
  maxUs_ = std::max(maxUs_, microseconds);
}

void LatencyHistogram::Merge(const LatencyHistogram& other) {
  for (size_t i = 0; i < BUCKETS; ++i) buckets_[i] += other.buckets_[i];
  count_ += other.count_;
  maxUs_ = std::max(maxUs_, other.maxUs_);
}

// Returns the upper edge of the bucket holding the sample of that rank. For samples of 4, 12 and
// 25 microseconds, 0.5 gives rank 2, in the second bucket: 0.02 ms.
double LatencyHistogram::PercentileMs(double fraction) const {
  if (count_ == 0) return 0;
  const auto rank = static_cast<uint64_t>(std::ceil(fraction * static_cast<double>(count_)));
  uint64_t seen = 0;
  for (size_t i = 0; i < BUCKETS; ++i) {
    seen += buckets_[i];
    if (seen >= std::max<uint64_t>(rank, 1)) return static_cast<double>((i + 1) * BUCKET_US) / 1000;
  }
  return MaxMs();
}

}  // namespace service
