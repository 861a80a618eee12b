/*
 * Lets two named animation events switch a fire effect and its sound on and off; without an effect
 * object both do nothing.
 */
#include "companions/DragonFireAttackEvents.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

namespace companions {

void DragonFireAttackEvents::Awake() {
  ExposeMethod("StartFire", [this] { StartFire(); });
  ExposeMethod("StopFire", [this] { StopFire(); });
}

void DragonFireAttackEvents::StartFire() {
  if (!fire) return;
  fire->SetActive(true);
  if (auto* sound = fire->GetComponent<engine::AudioSource>()) sound->Play();
}

void DragonFireAttackEvents::StopFire() {
  if (!fire) return;
  // The sound stops while its object is still active, the reverse of the order in StartFire.
  if (auto* sound = fire->GetComponent<engine::AudioSource>()) sound->Stop();
  fire->SetActive(false);
}

}  // namespace companions
