/*
 * Turns a component's play and stop calls into voices of the world's Audio. Only the id of the
 * last Play is kept, so SetLoop and time act on that voice alone, while Stop and isPlaying cover
 * one-shots too, by asking for the whole source.
 */
#include "engine/audio/AudioSource.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"

namespace engine {

bool AudioSource::CanPlay(const AudioClip* played) const {
  std::string problem;
  if (!played || played->samples().empty()) {
    problem = "no clip to play";
  } else if (!isActiveAndEnabled()) {
    problem = "cannot play \"" + played->name() + "\" while disabled";
  }
  if (problem.empty()) return true;
  world().logger().Write(LogLevel::Warning, "audio: " + gameObject().name() + ": " + problem);
  return false;
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  // With no Audio yet there is no voice to change; loop_ still applies to the next Play.
  if (Audio* audio = world().Find<Audio>()) audio->SetLoop(voice_, loop);
}

void AudioSource::Play() {
  if (!CanPlay(clip.get())) return;
  Audio& audio = world().Get<Audio>();
  // Must come before voice_ is overwritten, or the old voice would keep sounding beside the new
  // one.
  audio.Stop(voice_);
  voice_ = audio.Play(*this, clip, 1.0f, loop_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!CanPlay(oneShot.get())) return;
  world().Get<Audio>().Play(*this, std::move(oneShot), volumeScale, false);
}

void AudioSource::Stop() {
  if (Audio* audio = world().Find<Audio>()) audio->StopAll(*this);
}

bool AudioSource::isPlaying() const {
  const Audio* audio = world().Find<Audio>();
  return audio && audio->IsPlaying(*this);
}

float AudioSource::time() const {
  const Audio* audio = world().Find<Audio>();
  return audio ? audio->PlaybackTime(voice_) : 0.0f;
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine
