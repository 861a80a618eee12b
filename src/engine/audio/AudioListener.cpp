/*
 * Joins the world's Audio on enabling and leaves it on disabling, if an Audio exists then.
 */
#include "engine/audio/AudioListener.h"

#include "engine/World.h"
#include "engine/audio/Audio.h"

namespace engine {

void AudioListener::OnEnable() {
  world().Get<Audio>().AddListener(*this);
}

void AudioListener::OnDisable() {
  if (Audio* audio = world().Find<Audio>()) audio->RemoveListener(*this);
}

}  // namespace engine
