#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace character {

class CharacterMotor;

// The character's jetpack. While its owner flies, the character climbs at FLIGHT_SPEED with full
// horizontal control and the tank empties at one second of fuel per second of flight.
class JetPack : public engine::Component {
 public:
  static constexpr float FLIGHT_SPEED = 6.5f;
  // The jetpack model shows again once refuelling brings the tank above this.
  static constexpr float VISIBLE_FUEL = 0.01f;

  // Seconds of flight left.
  float fuelCount = 15;
  float maxFuel = 15;
  // Flight requested by the owner.
  bool isRunning = false;
  engine::GameObject* jetPackBody = nullptr;
  // Flame effects, shown while the engine runs; empty slots are skipped.
  std::vector<engine::GameObject*> jetFlames;
  CharacterMotor* myPlayer = nullptr;

  float fuelK() const { return maxFuel > 0 ? fuelCount / maxFuel : 0.0f; }

  void Awake() override;
  void Start() override;
  void Update() override;

  // Owner: starts flying, or says "No fuel" with an empty tank.
  void StartFlight();
  void StopFlight();
  void StartEngine();
  void StopEngine();
  // False when the tank is already full; otherwise adds up to the tank size.
  bool AddFuel(float count);

 private:
  bool IsOwner() const;
  void ShowBody(bool show);
};

}  // namespace character
