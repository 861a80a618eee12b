#pragma once

#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
class Widget;
}  // namespace engine

namespace sandbox {

class PlayerInventaryManager;

// The sandbox controls of the character it sits on (the local player's; its placement manager adds
// it), in Sandbox matches only.
//
// On the desktop: the left button picks up the object aimed at or drops the one held, Q and E turn it,
// the wheel pushes it out or pulls it in, T throws it (held longer for a stronger throw, full after
// CHARGE_SECONDS) and Delete removes it.
//
// On a touch device the catalogue widget's touch panel (InventaryWidget "Controls") does the same:
// select while nothing is held; deselect, remove, throw (held to charge as T) and the rotation pad while
// an object is held; the distance buttons, plus and minus, push out or pull in every frame they are
// held. A finger dragged across the pad turns the object by its movement in screen pixels. The panel
// shows only on touch devices.
class InventoryInputController : public engine::Component {
 public:
  static constexpr float TURN_PIXELS_PER_SECOND = 200;
  static constexpr float CHARGE_SECONDS = 1;
  static constexpr int NO_FINGER = -1;

  engine::GameObject* panel = nullptr;
  engine::Widget* selectItemBtn = nullptr;
  engine::Widget* deselectItemBtn = nullptr;
  engine::Widget* removeItemBtn = nullptr;
  engine::Widget* throwBtn = nullptr;
  engine::Widget* rotationPanel = nullptr;
  engine::Widget* plusBtn = nullptr;
  engine::Widget* minusBtn = nullptr;
  PlayerInventaryManager* inventoryManager = nullptr;
  engine::Vec2 rotationMouseDelta;
  int fingerID = NO_FINGER;
  engine::Vec3 prevTouchPos;
  engine::Vec3 curTouchPos;

  void Awake() override;
  void Update() override;

  void ShowSelectBtn(bool show);
  void ShowDeselectBtn(bool show);
  // The remove button and the throw button together.
  void ShowRemoveItemButton(bool show);
  void ShowRotationPanel(bool show);

 private:
  void DesktopKeys(float dt);
  // Finds the catalogue widget's touch panel and binds its buttons; false while there is none.
  bool BindTouchPanel();
  void TouchPanel();
  void OnRotationPadDown();
  void OnRotationPadUp();
  void TurnByPad();
  void StartThrowCharge();
  void ReleaseThrow();

  bool bound_ = false;
  double throwPressedAt_ = -1;
  int distanceSign_ = 0;
  std::vector<core::Subscription> bindings_;
};

}  // namespace sandbox
