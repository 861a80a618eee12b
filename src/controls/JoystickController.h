#pragma once

#include <optional>

#include "controls/ScreenPointer.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/math/Vec2.h"

namespace engine {
class Widget;
}

namespace controls {

class IJoystickListener;

// The floating movement joystick of the touch controls, on the widget of its sensitive area. A finger
// (or the mouse) that goes down in the area grabs it: the base shows centred there and the knob follows
// the finger; the output is the unit direction from where the finger went down to where it is (any
// displacement of a pixel or more is full deflection). While it holds nothing it sends (0, 0). A second
// finger is ignored while one holds it, and the joystick lets go, sending (0, 0) at once, when its own
// finger lifts, wherever that is.
class JoystickController : public engine::Component {
 public:
  IJoystickListener* myInputListener = nullptr;
  // The knob, a child of the base.
  engine::Widget* joystickPoint = nullptr;
  // The base panel, a child of the sensitive area; hidden while no finger holds the joystick.
  engine::Widget* joystickRect = nullptr;
  // The screen region where a finger grabs it; this object's widget unless set.
  engine::Widget* joystickSensestiveArea = nullptr;

  engine::Vec2 touchStartPos;
  engine::Vec2 touchCurrentPos;
  // The output of the last frame.
  engine::Vec2 delta;
  bool isActive = false;
  // Deflection of the last frame in [0, 1].
  float k = 0;

  void Awake() override;
  void Update() override;

  void OnTouchDown();
  void OnTouchUp();
  // Lets go whatever holds it.
  void StopActions();

 private:
  void Send(const engine::Vec2& output);
  // Screen pixels to reference pixels of the widget tree.
  float ScaleFactor() const;

  std::optional<ScreenPointer> finger_;
  core::Subscription down_, up_;
};

}  // namespace controls
