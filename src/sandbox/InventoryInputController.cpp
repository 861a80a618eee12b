/*
 * Turns mouse, keyboard and touch panel input into calls on the PlayerInventaryManager of the same
 * object. Update first clears input state left over from an object no longer held, then serves the
 * touch panel, then the keys. Some panel buttons call the manager straight from their handlers;
 * others only leave a value in throwPressedAt_, distanceSign_ or fingerID, which later frames or
 * the release handler use. The T key and the throw button share one charge.
 */
#include "sandbox/InventoryInputController.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Widget.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "sandbox/InventaryWidget.h"
#include "sandbox/PlayerInventaryManager.h"

namespace sandbox {

namespace {

void SetShown(engine::Widget* widget, bool show) {
  // Touches the active flag only when it differs, since this is called every frame; a button
  // missing from the panel is null and is skipped.
  if (widget && widget->gameObject().activeSelf() != show) widget->gameObject().SetActive(show);
}

engine::Vec3 Flat(const engine::Vec2& position) {
  return engine::Vec3(position.x, position.y, 0);
}

}  // namespace

void InventoryInputController::Awake() {
  inventoryManager = GetComponent<PlayerInventaryManager>();
}

void InventoryInputController::Update() {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::Sandbox || !inventoryManager) return;
  // Ends a charge or a held distance button once nothing is held, so neither carries over to the
  // next object picked up.
  if (!inventoryManager->IsHolding()) {
    throwPressedAt_ = -1;
    distanceSign_ = 0;
  }
  TouchPanel();
  DesktopKeys(world().time().deltaTime);
}

void InventoryInputController::DesktopKeys(float dt) {
  const engine::Input& input = world().Get<engine::Input>();
  PlayerInventaryManager& hands = *inventoryManager;
  if (input.GetMouseButtonDown(0)) {
    if (hands.IsHolding()) {
      hands.DeselectCurrentItem();
    } else {
      hands.SelectItemInFront();
    }
  }
  // Asked again rather than remembered from above, because the click may just have picked up or
  // dropped an object.
  if (!hands.IsHolding()) return;
  // E and Q pressed together cancel out. One key alone gives 200 pixels per second, so a 0.02 s
  // frame turns the object as a 4 pixel drag would.
  const float turn = (input.GetKey("E") ? 1.0f : 0.0f) - (input.GetKey("Q") ? 1.0f : 0.0f);
  if (turn != 0) hands.SetRotationDelta(turn * TURN_PIXELS_PER_SECOND * dt, 0);
  const float wheel = input.mouseScrollDelta().y;
  // Only the wheel's direction counts, so a fast spin moves the object one step per frame, like a
  // slow one.
  if (wheel != 0) hands.UpdateDistance(wheel > 0 ? 1 : -1);
  if (input.GetKeyDown("T")) StartThrowCharge();
  if (input.GetKeyUp("T")) {
    ReleaseThrow();
    // Leaves before the Delete check, so a single frame cannot both throw and remove.
    return;
  }
  if (input.GetKeyDown("Delete")) hands.RemoveSelectedItem();
}

// Called every frame until the widget and its panel exist, then returns at once: bound_ keeps the
// buttons from being subscribed twice, which would run each action twice per press.
bool InventoryInputController::BindTouchPanel() {
  if (bound_) return true;
  const InventaryWidget* widget = world().FindObjectOfType<InventaryWidget>();
  if (!widget || !widget->controls) return false;
  panel = widget->controls;
  auto find = [&](const char* name) {
    engine::Transform* child = panel->transform().Find(name);
    // A child that is absent gives null, and the subscribing helpers below pass over it, so a
    // panel with fewer buttons still works.
    return child ? child->gameObject().GetComponent<engine::Widget>() : nullptr;
  };
  selectItemBtn = find("SelectButton");
  deselectItemBtn = find("DeselectButton");
  removeItemBtn = find("RemoveButton");
  throwBtn = find("ThrowButton");
  rotationPanel = find("RotationPad");
  plusBtn = find("PlusButton");
  minusBtn = find("MinusButton");
  auto onDown = [&](engine::Widget* button, std::function<void()> action) {
    if (button) bindings_.push_back(button->onPointerDown.Subscribe(std::move(action)));
  };
  auto onUp = [&](engine::Widget* button, std::function<void()> action) {
    if (button) bindings_.push_back(button->onPointerUp.Subscribe(std::move(action)));
  };
  onDown(selectItemBtn, [this] { inventoryManager->SelectItemInFront(); });
  onDown(deselectItemBtn, [this] { inventoryManager->DeselectCurrentItem(); });
  onDown(removeItemBtn, [this] { inventoryManager->RemoveSelectedItem(); });
  onDown(throwBtn, [this] { StartThrowCharge(); });
  onUp(throwBtn, [this] { ReleaseThrow(); });
  onDown(rotationPanel, [this] { OnRotationPadDown(); });
  onUp(rotationPanel, [this] { OnRotationPadUp(); });
  // The press only records a direction; TouchPanel applies it each frame until the release sets it
  // back to 0.
  onDown(plusBtn, [this] { distanceSign_ = 1; });
  onUp(plusBtn, [this] {
    distanceSign_ = 0;
    world().logger().Write(engine::LogLevel::Debug, "PlusBtnUp");
  });
  onDown(minusBtn, [this] { distanceSign_ = -1; });
  onUp(minusBtn, [this] { distanceSign_ = 0; });
  bound_ = true;
  return true;
}

void InventoryInputController::TouchPanel() {
  if (!BindTouchPanel()) return;
  const bool touch = match::GameController::isMobile(world());
  // The panel's visibility is compared each frame, so it follows a change in what isMobile
  // reports.
  if (panel->activeSelf() != touch) panel->SetActive(touch);
  if (!touch) return;
  const bool holding = inventoryManager->IsHolding();
  ShowSelectBtn(!holding);
  ShowDeselectBtn(holding);
  ShowRemoveItemButton(holding);
  ShowRotationPanel(holding);
  if (!holding) {
    // Forgets the finger when the object is gone, so a drag still in progress does not turn the
    // next one.
    fingerID = NO_FINGER;
    return;
  }
  TurnByPad();
  if (distanceSign_ != 0) inventoryManager->UpdateDistance(distanceSign_);
}

void InventoryInputController::ShowSelectBtn(bool show) {
  SetShown(selectItemBtn, show);
}

void InventoryInputController::ShowDeselectBtn(bool show) {
  SetShown(deselectItemBtn, show);
}

void InventoryInputController::ShowRemoveItemButton(bool show) {
  SetShown(removeItemBtn, show);
  SetShown(throwBtn, show);
}

void InventoryInputController::ShowRotationPanel(bool show) {
  SetShown(rotationPanel, show);
}

void InventoryInputController::OnRotationPadDown() {
  const engine::Input& input = world().Get<engine::Input>();
  for (const engine::Touch& touch : input.touches()) {
    if (touch.phase != engine::TouchPhase::Began) continue;
    fingerID = touch.fingerId;
    // Both positions start at the touch point, so the first delta is measured from there and not
    // from the end of the previous drag.
    prevTouchPos = curTouchPos = Flat(touch.position);
  }
}

void InventoryInputController::OnRotationPadUp() {
  const engine::Input& input = world().Get<engine::Input>();
  if (input.FindTouch(fingerID)) fingerID = NO_FINGER;
  prevTouchPos = curTouchPos;
}

void InventoryInputController::TurnByPad() {
  const engine::Input& input = world().Get<engine::Input>();
  const engine::Touch* finger = fingerID == NO_FINGER ? nullptr : input.FindTouch(fingerID);
  // Moves the window on before reading the finger: a drag from (100, 50) to (108, 47) gives a
  // delta of (8, -3). With no finger both positions are equal, the delta is zero and the manager
  // is not called.
  prevTouchPos = curTouchPos;
  if (finger) curTouchPos = Flat(finger->position);
  rotationMouseDelta = engine::Vec2(curTouchPos.x - prevTouchPos.x, curTouchPos.y - prevTouchPos.y);
  if (rotationMouseDelta.x != 0 || rotationMouseDelta.y != 0) {
    inventoryManager->SetRotationDelta(rotationMouseDelta.x, rotationMouseDelta.y);
  }
}

void InventoryInputController::StartThrowCharge() {
  throwPressedAt_ = world().time().time;
}

void InventoryInputController::ReleaseThrow() {
  // A negative time means no charge is running, either because none was started or because Update
  // cleared it when the object was let go; the release then does nothing.
  if (throwPressedAt_ < 0) return;
  const double held = world().time().time - throwPressedAt_;
  throwPressedAt_ = -1;
  // The hold time becomes a strength from 0 to 1: 0.25 s gives 0.25, and 3 s is capped at 1.
  const float strength = static_cast<float>(std::min(held / CHARGE_SECONDS, 1.0));
  world().logger().Write(engine::LogLevel::Debug, "throw " + std::to_string(strength));
  inventoryManager->ThrowItem(strength);
}

}  // namespace sandbox
