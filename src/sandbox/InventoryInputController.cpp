#include "sandbox/InventoryInputController.h"

#include <algorithm>

#include "core/GameMode.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "net/MultiplayerController.h"
#include "sandbox/PlayerInventaryManager.h"

namespace sandbox {

void InventoryInputController::Update() {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::Sandbox) return;
  PlayerInventaryManager* hands = GetComponent<PlayerInventaryManager>();
  if (!hands) return;
  const engine::Input& input = world().Get<engine::Input>();
  const float dt = world().time().deltaTime;
  if (input.GetMouseButtonDown(0)) {
    if (hands->IsHolding()) {
      hands->DeselectCurrentItem();
    } else {
      hands->SelectItemInFront();
    }
  }
  if (!hands->IsHolding()) {
    throwPressedAt_ = -1;
    return;
  }
  const float turn = (input.GetKey("E") ? 1.0f : 0.0f) - (input.GetKey("Q") ? 1.0f : 0.0f);
  if (turn != 0) hands->SetRotationDelta(turn * TURN_PIXELS_PER_SECOND * dt, 0);
  const float wheel = input.mouseScrollDelta().y;
  if (wheel != 0) hands->UpdateDistance(wheel > 0 ? 1 : -1);
  if (input.GetKeyDown("T")) throwPressedAt_ = world().time().time;
  if (input.GetKeyUp("T") && throwPressedAt_ >= 0) {
    const double held = world().time().time - throwPressedAt_;
    throwPressedAt_ = -1;
    hands->ThrowItem(static_cast<float>(std::min(held / CHARGE_SECONDS, 1.0)));
    return;
  }
  if (input.GetKeyDown("Delete")) hands->RemoveSelectedItem();
}

}  // namespace sandbox
