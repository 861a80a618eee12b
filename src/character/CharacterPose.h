#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace character {

// Poses the rooster's shape model from the states its animator plays, after they were evaluated and
// before the frame is drawn, on every client: while running ("RunForward", "RunBackward") the legs
// step forward and back in turn, lifted on the way forward (backwards when running backward); in the
// attack pose ("Attack") both wings come up to hold the gun and the right one kicks at the shot;
// reloading ("Reload") flaps both wings; a grenade throw ("GrenadeThrow") swings the right wing over
// the head. The menu's states pose the menu rooster: standing ("MenuIdle") it holds its wings a little
// open and breathes; showing ("MenuShow") it raises the right wing forward and out as if presenting, and
// waves it gently. Each state counts by its weight, so cross-fades blend; other states leave the parts at the
// rest pose they had when the component woke. The death needs no pose: the body gives way to the ghost.
class CharacterPose : public engine::Component {
 public:
  static constexpr float STRIDE = 0.14f;          // units forward and back from the rest position
  static constexpr float LIFT = 0.07f;            // units a foot rises on its way forward
  static constexpr float HOLD_ANGLE = 35;         // degrees the wings come up in the attack pose
  static constexpr float KICK_ANGLE = 20;         // degrees of the right wing's kick at the shot
  static constexpr float SHOT_PHASE = 1.0f / 3;   // where the attack clip fires (its ShootEvent)
  static constexpr float FLAP_ANGLE = 40;         // degrees of the reload's flaps
  static constexpr float THROW_ANGLE = 150;       // degrees of the throw's swing
  static constexpr float MENU_OPEN_ANGLE = 12;    // degrees the wings stand open on the menu
  static constexpr float BREATH_ANGLE = 6;        // degrees of the standing breath
  static constexpr float SHOW_ANGLE = 70;         // degrees the right wing comes up to present
  static constexpr float SHOW_SPREAD_ANGLE = 30;  // degrees it spreads out from the body meanwhile
  static constexpr float SHOW_WAVE_ANGLE = 10;    // degrees of its wave

  // The model's state machine; the one on this object when not set.
  engine::Animator* animator = nullptr;
  engine::Transform* leftLeg = nullptr;
  engine::Transform* rightLeg = nullptr;
  engine::Transform* leftWing = nullptr;
  engine::Transform* rightWing = nullptr;

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Offsets {
    float stride = 0;  // signed, of the left leg's cycle: -1 back to 1 forward
    float lift = 0;    // of the left leg, 0 to 1
    float strideRight = 0;
    float liftRight = 0;
    engine::Vec3 leftWing;  // Euler degrees
    engine::Vec3 rightWing;
  };

  static void Add(std::string_view state, float phase, float weight, Offsets& offsets);

  engine::Vec3 leftLegRest_, rightLegRest_;
  engine::Quat leftWingRest_ = engine::Quat::Identity();
  engine::Quat rightWingRest_ = engine::Quat::Identity();
};

}  // namespace character
