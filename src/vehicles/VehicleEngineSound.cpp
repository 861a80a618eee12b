/*
 * Turns the vehicle's movement and throttle into the volume and pitch of one AudioSource. Awake
 * takes the source, the vehicle and a starting position; Update measures and smooths the speed,
 * then either stops the source or sets its sound. The speed is followed even while the vehicle is
 * silent, so the first audible frame starts from a current value.
 */
#include "vehicles/VehicleEngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "vehicles/Vehicle.h"

namespace vehicles {

using engine::Mathf;

void VehicleEngineSound::Awake() {
  if (!source) source = GetComponent<engine::AudioSource>();
  vehicle_ = GetComponent<Vehicle>();
  lastPosition_ = transform().position();
  if (source) source->SetLoop(true);
}

float VehicleEngineSound::SpeedShare() const {
  return topSpeed > 0 ? Mathf::Clamp01(speed_ / topSpeed) : 0;
}

void VehicleEngineSound::Update() {
  const float dt = world().time().deltaTime;
  const engine::Vec3 position = transform().position();
  if (dt > 0) {
    const float seen = engine::Vec3::Distance(position, lastPosition_) / dt;
    // The cap of 1 keeps a frame longer than 0.25 s from overshooting the seen speed.
    speed_ += (seen - speed_) * std::min(1.0f, SPEED_FOLLOW * dt);
  }
  lastPosition_ = position;
  if (!source || !vehicle_) return;
  if (!vehicle_->isBusyByPlayer || !vehicle_->Alive() || vehicle_->crashed) {
    if (source->isPlaying()) source->Stop();
    return;
  }
  const float throttle = Mathf::Clamp01(vehicle_->Throttle());
  const float load = std::max(SpeedShare(), throttle);
  source->volume = Mathf::Lerp(idleVolume, topVolume, load);
  // Speed weighs four times as much as throttle: half speed at full throttle gives 0.8 * 0.5 + 0.2
  // = 0.6, a pitch of 1.4 with the default range.
  const float pitch = Mathf::Lerp(idlePitch, topPitch, 0.8f * SpeedShare() + 0.2f * throttle);
  if (!source->isPlaying() || std::fabs(pitch - source->pitch) >= PITCH_STEP) {
    source->pitch = pitch;
    source->Play();
  }
}

}  // namespace vehicles
