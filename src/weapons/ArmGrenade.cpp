/*
 * Runs a thrown grenade's fuse and its beeping side by side, as a delayed call by name and a
 * routine that Throw starts and Explode brings to an end.
 */
#include "weapons/ArmGrenade.h"

#include <array>

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "weapons/WeaponsPoolManager.h"

namespace weapons {

namespace {
// Waits between the beeps, then the last wait before the routine ends.
constexpr std::array<float, 7> BEEP_WAITS = {0.2f, 0.2f, 0.15f, 0.15f, 0.12f, 0.12f, 0.1f};
constexpr float LAST_WAIT = 0.05f;
}  // namespace

void ArmGrenade::Throw(float strength, float torque) {
  BaseGrenade::Throw(strength, torque);
  if (!explodeOnContact) Invoke("Explode", lifeTime);
  // An instance thrown again may still have the routine of its last throw, and two would beep over
  // each other.
  StopBeeping();
  beepRoutine_ = StartRoutine(Beep());
}

engine::Routine ArmGrenade::Beep() {
  if (audioSource) audioSource->Play();
  for (float wait : BEEP_WAITS) {
    co_await engine::Seconds(wait);
    if (audioSource) audioSource->Play();
  }
  co_await engine::Seconds(LAST_WAIT);
}

void ArmGrenade::StopBeeping() {
  if (beepRoutine_) StopRoutine(beepRoutine_);
  // An empty id makes a second StopBeeping do nothing.
  beepRoutine_ = engine::RoutineId();
}

void ArmGrenade::ShowBlast(core::BulletType kind) {
  if (WeaponsPoolManager* pool = WeaponsPoolManager::instance(world())) {
    pool->ShowBulletHitFX(transform().position(), engine::Vec3::Up(), kind);
  }
}

// Recycling comes last because the effect and the blast both read the grenade's position.
void ArmGrenade::Explode() {
  StopBeeping();
  ShowBlast(type);
  DamageInRadius();
  OnRecycle();
}

}  // namespace weapons
