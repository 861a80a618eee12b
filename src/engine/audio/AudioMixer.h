#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sums playing voices into a mono buffer for a sound device. The voice calls come from the world's
// thread and only queue a change under a short lock; Mix, on the device's thread, takes the queued
// changes in one swap and then mixes without holding the lock.
class AudioMixer {
 public:
  AudioMixer();

  void Play(const AudioVoice& voice);
  void Stop(uint64_t voice);
  void SetVolume(uint64_t voice, float volume);
  // A voice that stops looping finishes the pass it is in.
  void SetLoop(uint64_t voice, bool loop);

  // Writes the next frames samples: every voice times its volume, resampled by its pitch, summed and
  // clamped to [-1, 1]. A voice that reaches the end of its clip without looping is dropped.
  void Mix(float* out, size_t frames);

 private:
  enum class Change { Play, Stop, Volume, Loop };
  struct Command {
    Change change = Change::Play;
    uint64_t voice = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };
  struct Playing {
    uint64_t voice = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in samples of the clip
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };

  void Queue(Command command);
  void Apply(const Command& command);
  // Adds the voice into out; false once it has ended.
  static bool MixVoice(Playing& voice, float* out, size_t frames);

  std::mutex mutex_;
  std::vector<Command> queued_;  // guarded by mutex_
  // The device thread's own.
  std::vector<Command> applying_;
  std::vector<Playing> playing_;
};

}  // namespace engine
