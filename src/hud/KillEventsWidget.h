#pragma once

#include <array>
#include <memory>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace hud {

// The badges of our player's kill credit: "kill", "assist" and "revenge" (a kill of the player who
// killed us last), each shown with its sound and hidden BADGE_SECONDS later. It follows the match
// controller's PlayerMakeKill and PlayerMakeKillAssist, and its PlayerKilled for who killed us.
class KillEventsWidget : public engine::Component {
 public:
  static constexpr float BADGE_SECONDS = 1.3f;

  engine::GameObject* kill = nullptr;
  engine::GameObject* killAssist = nullptr;
  engine::GameObject* revenge = nullptr;
  std::shared_ptr<const engine::AudioClip> killSoundFX;
  std::shared_ptr<const engine::AudioClip> killAssistSoundFX;
  std::shared_ptr<const engine::AudioClip> revengeSoundFX;
  // The one on this object, from the first frame.
  engine::AudioSource* audioSource = nullptr;

  void Start() override;

  void OnPlayerMakeKill();
  void OnPlayerMakeKillAssist();
  void OnPlayerMakeRevenge();

 private:
  enum Badge { KILL, ASSIST, REVENGE, BADGE_COUNT };

  void Flash(Badge badge, const std::shared_ptr<const engine::AudioClip>& clip);
  engine::Routine HideLater(engine::GameObject& shown);
  void OnPlayerKilled(character::CharacterMotor& victim);

  std::array<engine::GameObject*, BADGE_COUNT> Badges() const { return {kill, killAssist, revenge}; }

  // The view id of the character that killed our player last; 0 when there is none to take revenge on.
  int lastKillerOfOurs_ = 0;
  // The kill being credited now is the revenge.
  bool revengeDue_ = false;
  std::array<engine::RoutineId, BADGE_COUNT> hiding_{};
  core::Subscription killed_, madeKill_, madeAssist_;
};

}  // namespace hud
