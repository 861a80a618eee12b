/*
 * Plays the character's kill and death sounds as one-shots; both go through one helper, where a
 * missing source or clip means silence.
 */
#include "character/CharacterAudioController.h"

#include "engine/audio/AudioSource.h"

namespace character {

void CharacterAudioController::PlayMakeKillSound() {
  PlayOnce(makeKillSound);
}

void CharacterAudioController::PlayDeathSound() {
  PlayOnce(deathSound);
}

void CharacterAudioController::PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

}  // namespace character
