#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "vehicles/RidePanel.h"

namespace engine {
class GameObject;
class Widget;
}  // namespace engine

namespace vehicles {

class HorseController;

// The riding controls of the horse our player rides: the forward, back, left and right buttons, and
// on the desktop the "Vertical" and "Horizontal" axes (W S, A D). On touch devices its panel (the four
// buttons and a leave button) shows while our player rides.
class HorseInputController : public engine::Component {
 public:
  engine::Ref<HorseController> horseController;
  float accel = 0;
  float steer = 0;
  engine::GameObject* panel = nullptr;
  engine::Widget* accelBtn = nullptr;
  engine::Widget* brakeBtn = nullptr;
  engine::Widget* leftBtn = nullptr;
  engine::Widget* rightBtn = nullptr;
  engine::Widget* leaveBtn = nullptr;
  engine::Widget* shootBtn = nullptr;

  void Start() override;
  void Update() override;

  void OnAccelDown() { accel = 1; }
  void OnAccelUp() { accel = 0; }
  void OnBrakeDown() { accel = -1; }
  void OnBrakeUp() { accel = 0; }
  void OnLeftDown() { steer = -1; }
  void OnLeftUp() { steer = 0; }
  void OnRightDown() { steer = 1; }
  void OnRightUp() { steer = 0; }

 private:
  RidePanel panel_;
};

}  // namespace vehicles
