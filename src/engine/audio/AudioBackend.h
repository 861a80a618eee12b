#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// One playing of a clip, as the world's Audio hands it to its backend.
struct AudioVoice {
  uint64_t id = 0;  // unique in its world, never 0
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // after the source's volume, the one-shot's scale, the listener and the distance
  float pitch = 1.0f;   // playback speed
  bool loop = false;
  std::string source;  // the name of the source's object
  double time = 0;     // world time of the play (of the stop, for a stop)
};

// Where the world's voices are heard. The world's Audio keeps the clock of every voice itself, so a
// backend only turns voices into sound (or records them).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual void Play(const AudioVoice& voice) = 0;
  // Stops a voice that still has time left.
  virtual void Stop(const AudioVoice& voice) = 0;
  virtual void SetVolume(uint64_t voice, float volume) = 0;
  // A voice that stops looping finishes the pass it is in.
  virtual void SetLoop(uint64_t voice, bool loop) = 0;
};

}  // namespace engine
