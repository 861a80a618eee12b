#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/WorldSystem.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioListener;
class AudioSource;
class World;

// The voices of one world (world.Get<Audio>()) and the backend that hears them. The world setting
// "audio.backend" chooses it when the service is made: "silent" (the default) records and plays
// nothing; "sdl" opens the sound device, and falls back to silent with one log line when none opens.
//
// Every voice's clock is the world's: a voice has time left until its start plus its clip's length
// over its pitch (forever while looping). Volumes follow their sources and the listener once a frame,
// after LateUpdate; ended voices are forgotten at the end of the frame.
class Audio : public WorldSystem {
 public:
  explicit Audio(World& world);

  AudioBackend& backend() { return *backend_; }

  // Voices of a source (AudioSource calls these). Play gives the new voice's id.
  uint64_t Play(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool loop);
  void Stop(uint64_t voice);
  void StopAll(const AudioSource& source);
  void SetLoop(uint64_t voice, bool loop);
  bool IsPlaying(uint64_t voice) const;
  bool IsPlaying(const AudioSource& source) const;
  // Seconds into the voice's clip; 0 once it has ended.
  float PlaybackTime(uint64_t voice) const;

  // Enabled listeners, in the order they were enabled; the first one counts.
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);
  const AudioListener* listener() const;

  // Scales every voice (the player's sound volume), in [0, 1]; 1 until set.
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  void AfterLateUpdate() override;
  void FrameEnd() override;

 private:
  struct Voice {
    AudioVoice voice;
    Ref<AudioSource> source;
    float volumeScale = 1.0f;
    double end = 0;  // world time, infinite while looping
  };

  double Now() const;
  float VolumeOf(const AudioSource& source, float volumeScale) const;
  Voice* FindPlaying(uint64_t voice);
  const Voice* FindPlaying(uint64_t voice) const;
  void StopVoice(Voice& voice);

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<Ref<AudioListener>> listeners_;
  float masterVolume_ = 1.0f;
  uint64_t nextVoice_ = 1;
};

}  // namespace engine
