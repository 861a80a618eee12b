#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace character {

// The character's own one-shot sounds: a kill made and its death.
class CharacterAudioController : public engine::Component {
 public:
  engine::AudioSource* audioSource = nullptr;
  std::shared_ptr<const engine::AudioClip> makeKillSound;
  std::shared_ptr<const engine::AudioClip> deathSound;

  void PlayMakeKillSound();
  void PlayDeathSound();

 private:
  void PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip);
};

}  // namespace character
