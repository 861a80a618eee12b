/*
 * Turns JSON clip descriptions into sample buffers in two separate steps. Parse checks every field
 * through the Read functions, which throw on the first bad one, and Parse turns that into an error
 * text. Synthesize then sizes a buffer to the latest layer end, lets AddLayer sum each layer into
 * it and clamps the result. It repeats none of the range checks, so layers built by hand must keep
 * the same limits.
 */
#include "engine/audio/ClipDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A refused field: its path in the file and what is wrong with it.
struct DescriptionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Leaves the nested readers at once; Parse catches the exception and puts the source name in
// front.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
  throw DescriptionError(path + ": " + problem);
}

// Both bounds are inclusive, and range is only the message text, so callers must keep it in step
// with low and high. The check is done on the double, before narrowing to float.
float ReadNumber(const Json& value, const std::string& path, float low, float high, const char* range) {
  if (!value.is_number()) Fail(path, std::string("expected a number ") + range);
  double number = value.get<double>();
  if (!std::isfinite(number) || number < low || number > high)
    Fail(path, std::string("expected a number ") + range);
  return static_cast<float>(number);
}

float ReadFrequency(const Json& value, const std::string& path) {
  constexpr const char* RANGE = "in (0, 11025] Hz";
  float frequency = ReadNumber(value, path, 0.0f, ClipDescription::MAX_FREQUENCY, RANGE);
  // ReadNumber lets 0 through, but the range is open at that end.
  if (frequency <= 0.0f) Fail(path, std::string("expected a number ") + RANGE);
  return frequency;
}

Waveform ReadWaveform(const Json& value, const std::string& path) {
  // Comparing a JSON value that is not a string gives false, so wrong types also end in the
  // failure below.
  if (value == "sine") return Waveform::Sine;
  if (value == "square") return Waveform::Square;
  if (value == "saw") return Waveform::Saw;
  if (value == "noise") return Waveform::Noise;
  Fail(path, "expected \"sine\", \"square\", \"saw\" or \"noise\"");
}

ClipLayer ReadLayer(const Json& value, const std::string& path) {
  if (!value.is_object()) Fail(path, "expected an object");
  static constexpr const char* KEYS[] = {"waveform", "frequency", "duration", "start",
                                         "attack",   "decay",     "volume"};
  // Checked first, so that a misspelled optional key is refused instead of quietly leaving its
  // default.
  for (const auto& [key, item] : value.items()) {
    if (std::find(std::begin(KEYS), std::end(KEYS), key) == std::end(KEYS))
      Fail(path + "." + key, "unknown key");
  }
  auto field = [&](const char* key) { return path + "." + key; };
  auto required = [&](const char* key) -> const Json& {
    auto it = value.find(key);
    if (it == value.end()) Fail(field(key), "missing");
    return *it;
  };

  ClipLayer layer;
  layer.waveform = ReadWaveform(required("waveform"), field("waveform"));
  if (auto it = value.find("frequency"); it != value.end()) {
    if (it->is_array()) {
      if (it->size() != 2) Fail(field("frequency"), "expected a number or [start, end]");
      // [300, 620] slides from 300 to 620 Hz; a single number below fills both ends and holds the
      // pitch steady.
      layer.frequencyStart = ReadFrequency((*it)[0], field("frequency") + "[0]");
      layer.frequencyEnd = ReadFrequency((*it)[1], field("frequency") + "[1]");
    } else {
      layer.frequencyStart = layer.frequencyEnd = ReadFrequency(*it, field("frequency"));
    }
  } else if (layer.waveform != Waveform::Noise) {
    // Noise alone may omit the frequency; both ends then stay 0, which AddLayer takes as a fresh
    // value for every sample.
    Fail(field("frequency"), "missing");
  }

  const float maxLength = ClipDescription::MAX_LENGTH;
  layer.duration = ReadNumber(required("duration"), field("duration"), 0.0f, maxLength, "in (0, 10] seconds");
  // Zero has to be refused here because AddLayer divides by the duration.
  if (layer.duration <= 0.0f) Fail(field("duration"), "expected a number in (0, 10] seconds");
  auto optional = [&](const char* key, float low, float high, const char* range, float fallback) {
    auto it = value.find(key);
    return it == value.end() ? fallback : ReadNumber(*it, field(key), low, high, range);
  };
  layer.start = optional("start", 0.0f, maxLength, "in [0, 10] seconds", 0.0f);
  // Each value can be in range while the sum is not: start 9.5 with duration 1 would end at 10.5
  // seconds.
  if (layer.start + layer.duration > maxLength) Fail(field("duration"), "the layer ends after 10 seconds");
  layer.attack = optional("attack", 0.0f, maxLength, "of seconds, >= 0", 0.0f);
  layer.decay = optional("decay", 0.0f, maxLength, "of seconds, >= 0", 0.0f);
  // Keeps the two ramps from overlapping: attack 0.1 and decay 0.1 do not fit into 0.16 seconds.
  if (layer.attack + layer.decay > layer.duration)
    Fail(field("decay"), "attack and decay are longer than the duration");
  layer.volume = optional("volume", 0.0f, 1.0f, "in [0, 1]", 1.0f);
  return layer;
}

// A fixed sequence of values in [-1, 1]: noise sounds the same on every run.
class NoiseSequence {
 public:
  // A zero state would stay zero through every shift and xor, giving a constant -1, so seed 0
  // becomes 1.
  explicit NoiseSequence(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^32 maps the state to a fraction between 0 and 1, then to -1 to 1: a state of
    // 3221225472 gives 0.75 and so 0.5.
    return static_cast<float>(state_ / 4294967296.0 * 2.0 - 1.0);
  }

 private:
  uint32_t state_;
};

void AddLayer(const ClipLayer& layer, uint32_t seed, std::vector<float>& samples) {
  const size_t first = static_cast<size_t>(std::lround(layer.start * AudioClip::SAMPLE_RATE));
  const size_t count = static_cast<size_t>(std::lround(layer.duration * AudioClip::SAMPLE_RATE));
  NoiseSequence noise(seed);
  float held = noise.Next();
  double phase = 0.0;  // in cycles, [0, 1)
  // The second test matters because start and duration are rounded separately: 1.5 samples each
  // round to 2 and 2, while their sum gives a buffer of 3.
  for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / AudioClip::SAMPLE_RATE;
    float wave = 0.0f;
    switch (layer.waveform) {
      case Waveform::Sine:
        wave = static_cast<float>(std::sin(2.0 * Mathf::PI * phase));
        break;
      case Waveform::Square:
        wave = phase < 0.5 ? 1.0f : -1.0f;
        break;
      case Waveform::Saw:
        wave = static_cast<float>(2.0 * phase - 1.0);
        break;
      case Waveform::Noise:
        wave = layer.frequencyStart > 0.0f ? held : noise.Next();
        break;
    }
    float envelope = layer.volume;
    if (layer.attack > 0.0f) envelope *= std::min(1.0f, t / layer.attack);
    // With duration 0.16 and decay 0.1 the fade begins at 0.06 seconds and is at half by 0.11.
    if (layer.decay > 0.0f) envelope *= std::clamp((layer.duration - t) / layer.decay, 0.0f, 1.0f);
    samples[first + i] += wave * envelope;

    const float frequency = Mathf::Lerp(layer.frequencyStart, layer.frequencyEnd, t / layer.duration);
    // The phase is accumulated instead of computed from t, so a sliding frequency bends the wave
    // without jumps. At 441 Hz each sample adds 0.02 cycles, making 50 samples a cycle.
    phase += static_cast<double>(frequency) / AudioClip::SAMPLE_RATE;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      // Held noise changes once per cycle, so 2205 Hz keeps a value for about 10 samples.
      held = noise.Next();
    }
  }
}

}  // namespace

ClipDescription::ParseResult ClipDescription::Parse(std::string_view text, std::string_view source) {
  ParseResult result;
  const std::string prefix = std::string(source) + ": ";
  // With exceptions turned off, a syntax error comes back as a discarded value.
  Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    result.error = prefix + "not a JSON document";
    return result;
  }
  try {
    if (!document.is_object()) Fail("$", "expected an object of clips");
    for (const auto& [name, layers] : document.items()) {
      if (name.empty()) Fail("$", "a clip has an empty name");
      if (!layers.is_array() || layers.empty() || layers.size() > MAX_LAYERS) {
        Fail(name, "expected a list of 1 to 8 layers");
      }
      ClipDescription clip;
      clip.name = name;
      for (size_t i = 0; i < layers.size(); ++i) {
        clip.layers.push_back(ReadLayer(layers[i], name + "[" + std::to_string(i) + "]"));
      }
      result.clips.push_back(std::move(clip));
    }
  } catch (const DescriptionError& error) {
    // Drops the clips read before the bad field, so a result never holds both clips and an error.
    result.clips.clear();
    result.error = prefix + error.what();
  }
  return result;
}

std::shared_ptr<const AudioClip> ClipDescription::Synthesize() const {
  float length = 0.0f;
  for (const ClipLayer& layer : layers) length = std::max(length, layer.start + layer.duration);
  std::vector<float> samples(static_cast<size_t>(std::lround(length * AudioClip::SAMPLE_RATE)), 0.0f);
  // The seed depends only on the layer's index: noise layers within a clip differ from each other,
  // yet repeat exactly on each run.
  for (size_t i = 0; i < layers.size(); ++i)
    AddLayer(layers[i], static_cast<uint32_t>(0x9E3779B9u * (i + 1)), samples);
  // Clamped only after all layers are summed: two peaks of 0.8 add up to 1.6 and are cut to 1.
  for (float& sample : samples) sample = std::clamp(sample, -1.0f, 1.0f);
  return std::make_shared<const AudioClip>(name, std::move(samples));
}

}  // namespace engine
