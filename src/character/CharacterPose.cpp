/*
 * Turns the weighted animator states into offsets for two legs and two wings, applied to rest
 * transforms recorded once on waking. Every late update starts from zeroed offsets, lets Add sum
 * the current and any fading state of each layer, then writes the parts. Because it writes from
 * rest, nothing accumulates between frames.
 */
#include "character/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/math/Mathf.h"

namespace character {

using engine::Vec3;

void CharacterPose::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
  // Limbs must be assigned by now; one set later would be posed from a default rest, not its own.
  if (leftLeg) leftLegRest_ = leftLeg->localPosition();
  if (rightLeg) rightLegRest_ = rightLeg->localPosition();
  if (leftWing) leftWingRest_ = leftWing->localRotation();
  if (rightWing) rightWingRest_ = rightWing->localRotation();
}

void CharacterPose::LateUpdate() {
  if (!animator) return;
  Offsets offsets;
  for (const engine::AnimatorLayerPose& layer : animator->Pose()) {
    Add(layer.current.state, layer.current.phase, layer.weight * layer.current.weight, offsets);
    // With the layer at 1 and "Attack" fading at 0.25, the left wing still gets 0.25 * 35 = 8.75
    // degrees.
    if (layer.fading)
      Add(layer.fading->state, layer.fading->phase, layer.weight * layer.fading->weight, offsets);
  }
  if (leftLeg)
    leftLeg->SetLocalPosition(leftLegRest_ + Vec3(0, LIFT * offsets.lift, STRIDE * offsets.stride));
  if (rightLeg)
    rightLeg->SetLocalPosition(rightLegRest_ +
                               Vec3(0, LIFT * offsets.liftRight, STRIDE * offsets.strideRight));
  if (leftWing) leftWing->SetLocalRotation(leftWingRest_ * engine::Quat::Euler(offsets.leftWing));
  if (rightWing) rightWing->SetLocalRotation(rightWingRest_ * engine::Quat::Euler(offsets.rightWing));
}

void CharacterPose::Add(std::string_view state, float phase, float weight, Offsets& offsets) {
  const float turn = 2 * engine::Mathf::PI * phase;
  if (state == "RunForward" || state == "RunBackward") {
    // Forward running lifts the foot that swings forward; backward running the one that swings back.
    const float direction = state == "RunForward" ? 1.0f : -1.0f;
    // Running forward, the left foot passes rest at full lift at phase 0 and is fully forward and
    // down at 0.25. The right foot is half a cycle away.
    offsets.stride += weight * std::sin(turn);
    offsets.strideRight -= weight * std::sin(turn);
    offsets.lift += weight * std::max(0.0f, direction * std::cos(turn));
    offsets.liftRight += weight * std::max(0.0f, -direction * std::cos(turn));
  } else if (state == "Attack") {
    // Reaches 1 at the shot and 0 a third of a cycle to either side, so the right wing goes from
    // 35 to 55 degrees and back.
    const float kick = std::max(0.0f, 1 - 3 * std::abs(phase - SHOT_PHASE));
    offsets.leftWing.x -= weight * HOLD_ANGLE;
    offsets.rightWing.x -= weight * (HOLD_ANGLE + KICK_ANGLE * kick);
  } else if (state == "Reload") {
    // Gives four flaps per cycle, peaking at phases 1/8, 3/8, 5/8 and 7/8.
    const float flap = FLAP_ANGLE * std::abs(std::sin(2 * turn));
    offsets.leftWing.z -= weight * flap;
    offsets.rightWing.z += weight * flap;
  } else if (state == "GrenadeThrow") {
    offsets.rightWing.x -= weight * THROW_ANGLE * std::sin(engine::Mathf::PI * phase);
  } else if (state == "MenuIdle") {
    const float open = MENU_OPEN_ANGLE + BREATH_ANGLE * std::sin(turn);
    offsets.leftWing.z -= weight * open;
    offsets.rightWing.z += weight * open;
  } else if (state == "MenuShow") {
    offsets.leftWing.z -= weight * MENU_OPEN_ANGLE;
    offsets.rightWing.x -= weight * (SHOW_ANGLE + SHOW_WAVE_ANGLE * std::sin(turn));
    offsets.rightWing.z += weight * SHOW_SPREAD_ANGLE;
  }
}

}  // namespace character
