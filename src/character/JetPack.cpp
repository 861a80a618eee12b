/*
 * Burns fuel while the owning character flies and switches the jetpack's body and flames. Awake
 * links jetpack and character both ways, which the ownership test in the later calls relies on.
 * StartFlight and StopFlight set the running flag and notify the character, while StartEngine and
 * StopEngine change visuals only.
 */
#include "character/JetPack.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "core/IGameMessageLogger.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace character {

void JetPack::Awake() {
  myPlayer = GetComponentInParent<CharacterMotor>();
  if (myPlayer) myPlayer->myJetPack = this;
}

void JetPack::Start() {
  if (!IsOwner()) return;
  // The owner carries the jetpack on the character itself rather than on the model.
  engine::Transform* parent = transform().parent();
  // The new parent is three levels up; with fewer ancestors the jetpack stays where it is.
  engine::Transform* grandparent = parent ? parent->parent() : nullptr;
  if (grandparent && grandparent->parent()) transform().SetParent(grandparent->parent());
}

void JetPack::Update() {
  // IsOwner() is false without a character, so myPlayer can be used below unchecked.
  if (!IsOwner() || !isRunning) return;
  if (fuelCount > 0) {
    myPlayer->vertVelocity = FLIGHT_SPEED;
    // The last frame may overshoot: 0.01 s left minus a 0.02 s frame gives -0.01, and flight ends
    // in this same update.
    fuelCount -= world().time().deltaTime;
  }
  // A tank that runs dry to exactly zero ends the flight too.
  if (fuelCount <= 0) {
    ShowBody(false);
    StopFlight();
    if (auto* line = world().Singleton<core::IGameMessageLogger>()) line->LogMessage("Fuel has ended");
  }
}

void JetPack::StartFlight() {
  if (fuelCount <= 0) {
    if (auto* line = world().Singleton<core::IGameMessageLogger>()) line->LogMessage("No fuel");
    return;
  }
  if (myPlayer) myPlayer->OnStartJetFlying();
  isRunning = true;
}

void JetPack::StopFlight() {
  isRunning = false;
  if (myPlayer) myPlayer->OnStopJetFlying();
}

void JetPack::StartEngine() {
  if (!IsOwner()) ShowBody(true);
  for (engine::GameObject* flame : jetFlames) {
    if (flame) flame->SetActive(true);
  }
}

void JetPack::StopEngine() {
  if (!IsOwner()) ShowBody(false);
  for (engine::GameObject* flame : jetFlames) {
    if (flame) flame->SetActive(false);
  }
}

bool JetPack::AddFuel(float count) {
  if (fuelCount == maxFuel) return false;
  // The cap stores maxFuel itself, so the exact comparison above recognises a tank filled here: 14
  // + 5 becomes 15.
  fuelCount = std::min(maxFuel, fuelCount + count);
  if (fuelCount > VISIBLE_FUEL) ShowBody(true);
  return true;
}

bool JetPack::IsOwner() const {
  return myPlayer && myPlayer->IsMine();
}

void JetPack::ShowBody(bool show) {
  if (jetPackBody) jetPackBody->SetActive(show);
}

}  // namespace character
