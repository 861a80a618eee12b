#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace hud {

// The death window: when our player dies it hides the match's main controls and names the killer (the
// character whose view id is our lastKillerId; no name when it has gone). After a countdown of
// COUNTDOWN seconds its Continue button respawns our player; in the battle royales Continue never
// becomes available, and the window closes with a respawn when the period ends. While it shows, it
// wants the pointer.
class MyKillerWindow : public engine::Component {
 public:
  static constexpr float COUNTDOWN = 3;

  // The death window of the world's match scene, or null.
  static MyKillerWindow* instance(engine::World& world = engine::World::Current());

  engine::GameObject* myWindow = nullptr;
  engine::Text* killerName = nullptr;
  engine::Button* continueBtn = nullptr;
  engine::Text* counterText = nullptr;

  void Awake() override;
  void Update() override;

  void OnPlayerKilled(character::CharacterMotor& sender);
  void OnContinueClick();
  void OnMatchFinished();

  bool showing() const;

 private:
  void SetContinueAvailable(bool available);
  engine::Routine Countdown();
  // Shows the main controls again, hides the window and respawns our player.
  void Close();

  engine::Ref<character::CharacterMotor> player_;
  core::Subscription crashed_, matchFinished_, click_;
};

}  // namespace hud
