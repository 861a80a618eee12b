#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and keeps the latest plays and stops: the backend of tests and headless runs.
class SilentAudioBackend : public AudioBackend {
 public:
  static constexpr size_t KEPT_RECORDS = 4096;

  enum class Action { Play, Stop };
  struct Record {
    Action action = Action::Play;
    uint64_t voice = 0;
    std::string clip;
    float volume = 0.0f;
    bool loop = false;
    std::string source;
    double time = 0;
  };

  void Play(const AudioVoice& voice) override { Keep(Action::Play, voice); }
  void Stop(const AudioVoice& voice) override { Keep(Action::Stop, voice); }
  void SetVolume(uint64_t, float) override {}
  void SetLoop(uint64_t, bool) override {}

  // Oldest first; the oldest are dropped beyond KEPT_RECORDS.
  const std::deque<Record>& records() const { return records_; }

 private:
  void Keep(Action action, const AudioVoice& voice);

  std::deque<Record> records_;
};

}  // namespace engine
