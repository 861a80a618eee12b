#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"

namespace data {
struct InventoryCategory;
struct InventoryCategoryItem;
}  // namespace data

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace sandbox {

// The sandbox catalogue of the game window, shown in Sandbox matches only: an open button, and a window
// with a tab per catalogue category the arena allows (aircraft and horses aside, which the sandbox does
// not place) and a button per object of the chosen category that the sandbox places
// (named after its template, with a "Lock" badge while its shop item is not bought). A tap on a bought
// object asks the local player's hands to create it and blocks the window for LOCK_SECONDS
// (PET_LOCK_SECONDS for a pet, after which the window closes).
//
// Built on its first frame under its own object: "OpenButton", "Window/Tabs/<category name>",
// "Window/Items/<template>", "LoadingLock", and the touch panel of the local player's sandbox controls
// (InventoryInputController, which shows it on touch devices): "Controls/SelectButton",
// "DeselectButton", "RemoveButton", "ThrowButton", "RotationPad", "PlusButton", "MinusButton".
class InventaryWidget : public engine::Component {
 public:
  static constexpr float LOCK_SECONDS = 0.9f;
  static constexpr float PET_LOCK_SECONDS = 3;

  engine::GameObject* window = nullptr;
  engine::GameObject* mainCallBtn = nullptr;
  engine::GameObject* loadingLockPanel = nullptr;
  engine::GameObject* controls = nullptr;
  engine::Transform* categoriesTabsContainer = nullptr;
  engine::Transform* itemsContainer = nullptr;
  std::vector<engine::GameObject*> items;

  void Awake() override;
  void Start() override;

  // Toggles the catalogue window.
  void Show();
  void CloseWidget();
  void HideLoadingLock();

 private:
  void BuildControls();
  void Fill(const data::InventoryCategory& category);
  void OnItemTap(const data::InventoryCategoryItem& item);

  std::vector<core::Subscription> tabClicks_;
  std::vector<core::Subscription> itemClicks_;
  core::Subscription openClick_;
};

}  // namespace sandbox
