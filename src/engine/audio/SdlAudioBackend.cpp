/*
 * Plays the mixer's output through an SDL audio device whose callback pulls samples from it.
 * OutputPresent looks for signs of a sound output without calling SDL, while Open starts the audio
 * subsystem, opens the device and sets it running. The destructor undoes those steps in reverse.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// /proc/asound/cards lists one card a line pair, each starting with its number.
bool SoundCardListed() {
  // If the file cannot be opened, the first getline fails and the answer is false.
  std::ifstream cards("/proc/asound/cards");
  std::string line;
  while (std::getline(cards, line)) {
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) return true;
  }
  return false;
}

void MixCallback(void* mixer, Uint8* stream, int bytes) {
  // With one channel a frame is one float, so 4096 bytes are 1024 frames.
  static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                       static_cast<size_t>(bytes) / sizeof(float));
}

}  // namespace

bool SdlAudioBackend::OutputPresent() {
  if (Set("SDL_AUDIODRIVER") || Set("PULSE_SERVER") || SoundCardListed()) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  const std::filesystem::path dir(runtime);
  return Exists(dir / "pulse" / "native") || Exists(dir / "pipewire-0");
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec wanted{};
  wanted.freq = AudioClip::SAMPLE_RATE;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = DEVICE_FRAMES;
  wanted.callback = MixCallback;
  // SDL keeps this raw pointer; the backend lives on the heap, so returning the unique_ptr does
  // not move the mixer.
  wanted.userdata = &backend->mixer_;
  // No changes allowed: SDL converts our format to the device's.
  backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (backend->device_ == 0) {
    // The message is fetched before the subsystem shuts down. device_ is 0 here, so the destructor
    // returns early and the subsystem is quit only once.
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused; the callback starts running from here.
  SDL_PauseAudioDevice(backend->device_, 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ == 0) return;
  // Must happen in the destructor's body, while mixer_ still exists for the callback.
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
