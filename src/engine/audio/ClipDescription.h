#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Noise };

// One tone of a clip: a waveform whose frequency slides linearly from frequencyStart to
// frequencyEnd over its duration, shaped by a linear fade-in (attack) and fade-out (decay).
struct ClipLayer {
  Waveform waveform = Waveform::Sine;
  // Hz. For noise: how often a new random value is drawn; 0 draws one every sample.
  float frequencyStart = 0.0f;
  float frequencyEnd = 0.0f;
  float start = 0.0f;  // seconds from the start of the clip
  float duration = 0.0f;
  float attack = 0.0f;
  float decay = 0.0f;
  float volume = 1.0f;  // peak amplitude, in [0, 1]
};

// How to make a clip: the sum of its layers, clamped to [-1, 1].
//
// A description file (content/audio/*.json) is one object naming its clips; each clip is a list of
// layers:
//
//   {
//     "jump": [
//       {"waveform": "square",          // "sine", "square", "saw" or "noise"
//        "frequency": [300, 620],       // Hz: one number, or [start, end] for a slide; optional for noise
//        "duration": 0.16,              // seconds, > 0
//        "start": 0,                    // optional, seconds after the clip starts, default 0
//        "attack": 0.005,               // optional fade-in seconds, default 0
//        "decay": 0.1,                  // optional fade-out seconds, default 0; attack + decay <= duration
//        "volume": 0.4}                 // optional, in [0, 1], default 1
//     ]
//   }
//
// Unknown keys, wrong types and out-of-range numbers are refused; the message names the source and
// the field ("clips.json: jump[0].volume: expected a number in [0, 1]").
struct ClipDescription {
  static constexpr float MAX_LENGTH = 10.0f;  // seconds, the end of the latest layer
  static constexpr size_t MAX_LAYERS = 8;
  static constexpr float MAX_FREQUENCY = AudioClip::SAMPLE_RATE / 2.0f;

  // The outcome of a parse: every clip of the file, or a message naming the source and the field.
  struct ParseResult {
    std::vector<ClipDescription> clips;
    std::string error;
  };

  // Parses a description file; source names it in messages (usually its path).
  static ParseResult Parse(std::string_view text, std::string_view source);

  // The samples of this clip. The same description always gives the same samples.
  std::shared_ptr<const AudioClip> Synthesize() const;

  std::string name;
  std::vector<ClipLayer> layers;
};

}  // namespace engine
