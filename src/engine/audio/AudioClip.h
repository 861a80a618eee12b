#pragma once

#include <string>
#include <vector>

namespace engine {

// A named sound: mono float samples in [-1, 1] at SAMPLE_RATE. Immutable once made; shared by every
// source and voice that plays it.
class AudioClip {
 public:
  static constexpr int SAMPLE_RATE = 22050;

  AudioClip(std::string name, std::vector<float> samples)
      : name_(std::move(name)), samples_(std::move(samples)) {}

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  // Seconds.
  double length() const { return static_cast<double>(samples_.size()) / SAMPLE_RATE; }

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace engine
