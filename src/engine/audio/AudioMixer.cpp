/*
 * Carries voice changes from the callers' thread to the mixing one and renders the voices.
 * Commands wait in queued_ until Mix swaps them out, runs them through Apply in the order they
 * came, and lets MixVoice add each entry of playing_ to the buffer. Volume, loop and stop changes
 * find their voice by id, so they must follow its Play.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Up to this many entries, the vectors grow without allocating on the device's thread.
constexpr size_t RESERVED_VOICES = 64;

}  // namespace

AudioMixer::AudioMixer() {
  queued_.reserve(RESERVED_VOICES);
  applying_.reserve(RESERVED_VOICES);
  playing_.reserve(RESERVED_VOICES);
}

void AudioMixer::Play(const AudioVoice& voice) {
  // A looping voice without samples would make MixVoice take a remainder by zero.
  if (!voice.clip || voice.clip->samples().empty()) return;
  Queue({Change::Play, voice.id, voice.clip, voice.volume, voice.pitch, voice.loop});
}

void AudioMixer::Stop(uint64_t voice) {
  Queue({Change::Stop, voice, nullptr, 0.0f, 1.0f, false});
}

void AudioMixer::SetVolume(uint64_t voice, float volume) {
  Queue({Change::Volume, voice, nullptr, volume, 1.0f, false});
}

void AudioMixer::SetLoop(uint64_t voice, bool loop) {
  Queue({Change::Loop, voice, nullptr, 0.0f, 1.0f, loop});
}

void AudioMixer::Queue(Command command) {
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(command));
}

void AudioMixer::Apply(const Command& command) {
  // Finding nothing is normal: MixVoice may have ended the voice before the command arrived.
  auto it = std::find_if(playing_.begin(), playing_.end(),
                         [&](const Playing& p) { return p.voice == command.voice; });
  switch (command.change) {
    case Change::Play:
      playing_.push_back({command.voice, command.clip, 0.0, command.volume, command.pitch, command.loop});
      break;
    case Change::Stop:
      if (it != playing_.end()) playing_.erase(it);
      break;
    case Change::Volume:
      if (it != playing_.end()) it->volume = command.volume;
      break;
    case Change::Loop:
      if (it != playing_.end()) it->loop = command.loop;
      break;
  }
}

void AudioMixer::Mix(float* out, size_t frames) {
  {
    std::lock_guard lock(mutex_);
    // applying_ was emptied by the previous Mix, so queued_ gets back an empty vector with its
    // capacity kept.
    applying_.swap(queued_);
  }
  for (const Command& command : applying_) Apply(command);
  applying_.clear();

  std::fill(out, out + frames, 0.0f);
  // The predicate also does the mixing; it runs exactly once per voice, so no voice is added
  // twice.
  std::erase_if(playing_, [&](Playing& voice) { return !MixVoice(voice, out, frames); });
  for (size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool AudioMixer::MixVoice(Playing& voice, float* out, size_t frames) {
  const std::vector<float>& samples = voice.clip->samples();
  const double size = static_cast<double>(samples.size());
  for (size_t i = 0; i < frames; ++i) {
    if (voice.position >= size) {
      if (!voice.loop) return false;
      // A remainder, because one step can pass a short clip's end more than once: with 2 samples
      // and pitch 3, position 1 moves to 4 and wraps to 0.
      voice.position = std::fmod(voice.position, size);
    }
    // Linear interpolation between neighbouring samples; a looping clip's last sample leads into its first.
    const size_t index = static_cast<size_t>(voice.position);
    const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
    // Position 2.25 gives three quarters of sample 2 and one quarter of sample 3. Without looping,
    // the last sample fades towards 0.
    const float next = index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
    out[i] += (samples[index] + (next - samples[index]) * fraction) * voice.volume;
    voice.position += voice.pitch;
  }
  return voice.position < size || voice.loop;
}

}  // namespace engine
