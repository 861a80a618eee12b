#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "vehicles/RidePanel.h"

namespace engine {
class GameObject;
class Widget;
}  // namespace engine

namespace vehicles {

class CarController;

// The driving controls of the car our player drives: the control panel's buttons, and on the desktop
// the "Vertical" and "Horizontal" axes (W A S D, the arrows); the panel with the buttons and a leave
// button shows on touch devices while our player drives: forward is throttle, back is brake
// (reverse at a standstill). With neither pressed the hand brake is 0.63181. The inputs go to the
// car every frame; when the match ends, or the controls go away, they are let go.
class CarInputController : public engine::Component {
 public:
  static constexpr float IDLE_HAND_BRAKE = 0.63181f;

  static CarInputController* instance(engine::World& world = engine::World::Current());

  engine::Ref<CarController> carController;
  engine::GameObject* panel = nullptr;
  engine::Widget* accelBtn = nullptr;
  engine::Widget* brakeBtn = nullptr;
  engine::Widget* leftBtn = nullptr;
  engine::Widget* rightBtn = nullptr;
  engine::Widget* leaveBtn = nullptr;
  engine::Widget* shootBtn = nullptr;
  float accel = 0;
  float brake = 0;
  float steer = 0;
  float ebrake = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void OnAccelDown() { accel = 1; }
  void OnAccelUp() { accel = 0; }
  void OnBrakeDown() { brake = 1; }
  void OnBrakeUp() { brake = 0; }
  void OnLeftDown() { steer = -1; }
  void OnLeftUp() { steer = 0; }
  void OnRightDown() { steer = 1; }
  void OnRightUp() { steer = 0; }
  // Lets go of every input, the car's too.
  void StopAllActions();

 private:
  void Write();

  RidePanel panel_;
};

}  // namespace vehicles
