/*
 * Walks a horse by its character capsule on the client with authority and shows streamed poses on
 * the others. Update measures the speed from the position change since the last frame, then moves,
 * then picks the animation, so the speed shown is that of the previous step.
 */
#include "vehicles/HorseController.h"

#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/math/Quat.h"
#include "engine/physics/CharacterController.h"

namespace vehicles {

using engine::Vec3;

void HorseController::Awake() {
  Vehicle::Awake();
  if (!characterController) characterController = GetComponent<engine::CharacterController>();
  if (!animator) animator = GetComponentInChildren<engine::Animator>();
  if (core::NetView* view = GetComponent<core::NetView>()) {
    view->SetStreamHandlers([this](core::StreamWriter& out) { WritePose(out); },
                            [this](core::StreamReader& in) {
                              Vec3 position, euler;
                              if (ReadPose(in, position, euler) && StreamCounts()) ShowPose(position, euler);
                            });
  }
}

void HorseController::Start() {
  if (animator) animator->SetFloat("moveK", 0);
  prevPos = transform().position();
  Vehicle::Start();
}

void HorseController::Update() {
  Vehicle::Update();
  UpdateSpeed();
  if (IsAuthority() && !crashed) Move();
  if (animator) animator->SetFloat("moveK", currentSpeed < STANDING_SPEED ? 0.0f : 1.0f);
}

void HorseController::UpdateSpeed() {
  const Vec3 position = transform().position();
  // Squared distance, which spares a root: 0.03 / 70 is about 0.00043, the square of roughly 0.021
  // units.
  currentSpeed = (position - prevPos).SqrMagnitude() * SPEED_FACTOR;
  prevPos = position;
}

void HorseController::Move() {
  if (!characterController || !characterController->enabled()) return;
  // Backing up mirrors the steering, as with a car in reverse.
  const float turn = maxRotationSpeed * (accel >= 0 ? steer : -steer);
  transform().SetRotation(engine::Quat::AngleAxis(turn, Vec3::Up()) * transform().rotation());
  const float dt = world().time().deltaTime;
  fallSpeed_ = characterController->isGrounded() ? 0 : fallSpeed_ + GRAVITY * dt;
  // The extra 1 unit a second downwards presses the capsule onto the ground even at fall speed 0,
  // so isGrounded keeps finding contact.
  const Vec3 motion = transform().forward() * (accel * maxSpeed * dt) + Vec3(0, -(fallSpeed_ + 1) * dt, 0);
  characterController->Move(motion);
}

void HorseController::OnSeatFreed() {
  accel = 0;
  steer = 0;
}

void HorseController::ShowWreck() {
  if (animator) animator->CrossFade("Die", 0.1f);
}

}  // namespace vehicles
