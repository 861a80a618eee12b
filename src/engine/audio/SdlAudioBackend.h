#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// Plays voices on the default sound device through SDL: mono float samples at AudioClip::SAMPLE_RATE,
// mixed by an AudioMixer from the device's callback.
class SdlAudioBackend : public AudioBackend {
 public:
  static constexpr int DEVICE_FRAMES = 512;  // samples per device callback, about 23 ms

  // The machine has something to play on: a sound card, a sound server (PulseAudio, PipeWire) or an
  // SDL audio driver named in SDL_AUDIODRIVER. Without one SDL's attempt would fail anyway, after
  // ALSA's library has written its own complaints to the terminal.
  static bool OutputPresent();
  // The opened device, or null with the reason in error.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Play(const AudioVoice& voice) override { mixer_.Play(voice); }
  void Stop(const AudioVoice& voice) override { mixer_.Stop(voice.id); }
  void SetVolume(uint64_t voice, float volume) override { mixer_.SetVolume(voice, volume); }
  void SetLoop(uint64_t voice, bool loop) override { mixer_.SetLoop(voice, loop); }

 private:
  SdlAudioBackend() = default;

  AudioMixer mixer_;
  uint32_t device_ = 0;
};

}  // namespace engine
