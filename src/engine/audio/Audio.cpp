/*
 * Keeps the list of sounding voices on the world's clock and tells a backend what to do with them.
 * Play adds a voice and computes when it will end; whether it still plays is then a comparison of
 * that end with Now, without asking the backend. Stopping only moves the end to the present, so a
 * voice stays listed until FrameEnd drops it. In between, AfterLateUpdate recomputes volumes and
 * passes on the changes.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

namespace {

constexpr double FOREVER = std::numeric_limits<double>::infinity();
constexpr float VOLUME_STEP = 1e-4f;  // smaller volume changes are not passed on

}  // namespace

Audio::Audio(World& world) : world_(world) {
  const std::string choice = world_.Setting("audio.backend", "silent");
  if (choice == "sdl" && !SdlAudioBackend::OutputPresent()) {
    world_.logger().Write(LogLevel::Info, "audio: no sound card or sound server here, playing silently");
  } else if (choice == "sdl") {
    std::string error;
    backend_ = SdlAudioBackend::Open(error);
    if (!backend_)
      world_.logger().Write(LogLevel::Warning, "audio: no sound device (" + error + "), playing silently");
  } else if (choice != "silent") {
    world_.logger().Write(LogLevel::Warning, "audio: unknown backend \"" + choice + "\", playing silently");
  }
  // Each failed choice above leaves backend_ null, so this one line covers them and the other
  // methods can use it without a check.
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
}

double Audio::Now() const {
  return world_.time().time;
}

uint64_t Audio::Play(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                     bool loop) {
  Voice& added = voices_.emplace_back();
  added.voice.id = nextVoice_++;
  added.voice.clip = std::move(clip);
  added.voice.volume = VolumeOf(source, volumeScale);
  added.voice.pitch = std::clamp(source.pitch, AudioSource::MIN_PITCH, AudioSource::MAX_PITCH);
  added.voice.loop = loop;
  added.voice.source = source.gameObject().name();
  added.voice.time = Now();
  added.source = &source;
  added.volumeScale = volumeScale;
  // A 3 s clip at pitch 2 lasts 1.5 s. The pitch is fixed here, so later changes to the source's
  // pitch do not reach this voice.
  added.end = loop ? FOREVER : Now() + added.voice.clip->length() / added.voice.pitch;
  backend_->Play(added.voice);
  return added.voice.id;
}

Audio::Voice* Audio::FindPlaying(uint64_t voice) {
  return const_cast<Voice*>(static_cast<const Audio&>(*this).FindPlaying(voice));
}

const Audio::Voice* Audio::FindPlaying(uint64_t voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.voice.id == voice; });
  return it != voices_.end() && it->end > Now() ? &*it : nullptr;
}

void Audio::StopVoice(Voice& voice) {
  voice.end = Now();
  // The backend gets a copy whose time is the moment of stopping; the voice itself keeps its start
  // time.
  AudioVoice stopped = voice.voice;
  stopped.time = Now();
  backend_->Stop(stopped);
}

void Audio::Stop(uint64_t voice) {
  if (Voice* playing = FindPlaying(voice)) StopVoice(*playing);
}

void Audio::StopAll(const AudioSource& source) {
  for (Voice& voice : voices_) {
    if (voice.source == &source && voice.end > Now()) StopVoice(voice);
  }
}

void Audio::SetLoop(uint64_t voice, bool loop) {
  Voice* playing = FindPlaying(voice);
  if (!playing || playing->voice.loop == loop) return;
  playing->voice.loop = loop;
  if (loop) {
    playing->end = FOREVER;
  } else {
    // The pass in progress plays to its end.
    const double pass = playing->voice.clip->length() / playing->voice.pitch;
    // A 3 s clip at pitch 2 has passes of 1.5 s. Four seconds after the start, floor(2.67) + 1
    // gives 3 passes, so the voice ends at 4.5 s.
    const double passes = std::floor((Now() - playing->voice.time) / pass) + 1.0;
    playing->end = playing->voice.time + passes * pass;
  }
  backend_->SetLoop(voice, loop);
}

bool Audio::IsPlaying(uint64_t voice) const {
  return FindPlaying(voice) != nullptr;
}

bool Audio::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.source == &source && v.end > Now(); });
}

float Audio::PlaybackTime(uint64_t voice) const {
  const Voice* playing = FindPlaying(voice);
  if (!playing) return 0.0f;
  // Position in the clip, not time elapsed: 2 s at pitch 2 is 4 s of clip, which is 1 s into a
  // looping 3 s clip.
  const double played = (Now() - playing->voice.time) * playing->voice.pitch;
  return static_cast<float>(playing->voice.loop ? std::fmod(played, playing->voice.clip->length()) : played);
}

void Audio::AddListener(AudioListener& listener) {
  listeners_.emplace_back(&listener);
}

void Audio::RemoveListener(AudioListener& listener) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l == &listener; });
}

const AudioListener* Audio::listener() const {
  for (const Ref<AudioListener>& l : listeners_) {
    if (l) return l.Get();
  }
  return nullptr;
}

float Audio::VolumeOf(const AudioSource& source, float volumeScale) const {
  float volume = Mathf::Clamp01(source.volume) * std::max(volumeScale, 0.0f) * masterVolume_;
  const AudioListener* ears = listener();
  if (!ears) return volume;
  volume *= Mathf::Clamp01(ears->volume);
  if (source.spatialBlend > 0.0f) {
    const float distance = Vec3::Distance(ears->transform().position(), source.transform().position());
    // With distances 1 to 11 and the listener 6 away, fade is 0.5; a spatialBlend of 0.5 then
    // gives a factor of 0.75.
    const float fade = 1.0f - Mathf::InverseLerp(source.minDistance, source.maxDistance, distance);
    volume *= Mathf::Lerp(1.0f, fade, source.spatialBlend);
  }
  return volume;
}

void Audio::SetMasterVolume(float volume) {
  // NaN or infinity falls back to full volume. Voices already sounding get the new value in the
  // next AfterLateUpdate.
  masterVolume_ = std::isfinite(volume) ? Mathf::Clamp01(volume) : 1.0f;
}

void Audio::AfterLateUpdate() {
  for (Voice& voice : voices_) {
    const AudioSource* source = voice.source.Get();
    if (!source || voice.end <= Now()) continue;
    const float volume = VolumeOf(*source, voice.volumeScale);
    // Compared with the last volume sent, not last frame's, so a slow fade still gets through once
    // its small steps add up.
    if (std::fabs(volume - voice.voice.volume) < VOLUME_STEP) continue;
    voice.voice.volume = volume;
    backend_->SetVolume(voice.voice.id, volume);
  }
}

void Audio::FrameEnd() {
  // A source that went without being disabled (destroyed before it woke) still stops its voices.
  for (Voice& voice : voices_) {
    if (!voice.source && voice.end > Now()) StopVoice(voice);
  }
  // Voices that ran out by themselves are dropped without a Stop to the backend; a loop stays
  // listed until it is stopped.
  std::erase_if(voices_, [&](const Voice& v) { return v.end <= Now(); });
}

}  // namespace engine
