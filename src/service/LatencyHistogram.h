#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace service {

// Latencies in buckets of 10 microseconds up to two seconds (anything later counts as two seconds): a
// fixed size however long a load runs, and histograms of several threads add up.
class LatencyHistogram {
 public:
  static constexpr uint64_t BUCKET_US = 10;
  static constexpr size_t BUCKETS = 200'000;

  void Add(uint64_t microseconds);
  void Merge(const LatencyHistogram& other);
  uint64_t Count() const { return count_; }
  // The latency below which `fraction` of the samples lie, in milliseconds (0 without samples).
  double PercentileMs(double fraction) const;
  double MaxMs() const { return static_cast<double>(maxUs_) / 1000; }

 private:
  std::array<uint32_t, BUCKETS> buckets_{};
  uint64_t count_ = 0;
  uint64_t maxUs_ = 0;
};

}  // namespace service
