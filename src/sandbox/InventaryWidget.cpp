/*
 * Builds the sandbox's object picker in code: an opening button, a window with category tabs and a
 * grid of items, a panel that marks loading, and the buttons for handling objects. Awake creates
 * the fixed widgets, and Start switches the picker off outside sandbox mode or else adds a tab for
 * each allowed category. A tab's click runs Fill, which rebuilds the grid; an item's click runs
 * OnItemTap, which asks the local player's PlayerInventaryManager for the object and shows the
 * loading panel for a set time. The handlers refer to entries of the catalogue itself, not to
 * copies.
 */
#include "sandbox/InventaryWidget.h"

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "data/DataModel.h"
#include "data/LocalizatioManager.h"
#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "sandbox/PlayerInventaryManager.h"

namespace sandbox {

namespace {

using engine::Vec2;

// Height shared by the tabs, the item buttons and the control buttons; Fill also derives the
// spacing of its rows from it.
constexpr float ROW = 44;

// Hands one anchor to both of Place's leading arguments, so callers describe a position by a
// single point and an offset from it.
engine::GameObject& AddWidget(engine::World& world, const std::string& name, engine::Transform& parent,
                              const Vec2& anchor, const Vec2& position, const Vec2& size) {
  engine::GameObject& object = world.CreateObject(name);
  object.transform().SetParent(&parent, false);
  object.AddComponent<engine::Widget>().Place(anchor, anchor, position, size);
  return object;
}

engine::Button& AddButton(engine::World& world, const std::string& name, const std::string& title,
                          engine::Transform& parent, const Vec2& anchor, const Vec2& position,
                          const Vec2& size) {
  engine::GameObject& object = AddWidget(world, name, parent, anchor, position, size);
  object.AddComponent<engine::Panel>().color = engine::Color(0.15f, 0.2f, 0.3f, 0.9f);
  engine::GameObject& label = world.CreateObject("Title");
  label.transform().SetParent(&object.transform(), false);
  // The title lies over its button, so it must let the pointer through for the button to get the
  // click.
  label.AddComponent<engine::Widget>().raycastTarget = false;
  label.AddComponent<engine::Text>().text = title;
  return object.AddComponent<engine::Button>();
}

// Vehicles of the OtherVehicles category and horses are refused whatever the arena says. For the
// rest the arena decides, and without an arena they are allowed. Start applies this to tabs and
// Fill to single items, as an item carries its own category.
bool Allowed(engine::World& world, data::InventoryCategoryType type) {
  const match::ArenaScript* arena = match::ArenaScript::instance(world);
  return type != data::InventoryCategoryType::OtherVehicles && type != data::InventoryCategoryType::Horses &&
         (!arena || arena->IsCategoryAllowed(type));
}

}  // namespace

// Start, Fill and the click handlers use the window, containers and loading panel without testing
// for null, so these have to exist before any of them runs.
void InventaryWidget::Awake() {
  engine::World& w = world();
  engine::Transform& root = transform();
  // Left of the camera buttons' second row, clear of the touch controls.
  engine::Button& open = AddButton(w, "OpenButton", data::InterfaceText(w, "objects_btn"), root, Vec2(1, 1),
                                   Vec2(-110, -130), Vec2(120, ROW));
  mainCallBtn = &open.gameObject();
  openClick_ = open.onClick.Subscribe([this] { Show(); });
  window = &AddWidget(w, "Window", root, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(640, 420));
  window->AddComponent<engine::Panel>().color = engine::Color(0, 0, 0, 0.6f);
  categoriesTabsContainer =
      &AddWidget(w, "Tabs", window->transform(), Vec2(0.5f, 1), Vec2(0, -10), Vec2(620, ROW)).transform();
  itemsContainer =
      &AddWidget(w, "Items", window->transform(), Vec2(0.5f, 0.5f), Vec2(0, -30), Vec2(620, 340)).transform();
  // Has the window's anchor, offset and size, so it covers the same area. It is created later
  // under the same parent because widgets are drawn in the tree's order.
  loadingLockPanel = &AddWidget(w, "LoadingLock", root, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(640, 420));
  loadingLockPanel->AddComponent<engine::Panel>().color = engine::Color(0, 0, 0, 0.3f);
  loadingLockPanel->SetActive(false);
  BuildControls();
  // OnItemTap passes these names to Invoke as strings, so a renamed method has to be changed in
  // both places.
  ExposeMethod("HideLoadingLock", [this] { HideLoadingLock(); });
  ExposeMethod("CloseWidget", [this] { CloseWidget(); });
}

void InventaryWidget::BuildControls() {
  engine::World& w = world();
  // The whole screen, passing the pointer through: its buttons sit in two rows at the right, under the
  // camera buttons and above the reload button, and the rotation pad at the left, between the minimap
  // and the message lines, so that none covers a touch control of the game or a caption of the HUD.
  controls = &w.CreateObject("Controls");
  controls->transform().SetParent(&transform(), false);
  controls->AddComponent<engine::Widget>().raycastTarget = false;
  engine::Transform& panel = controls->transform();
  // Each row holds the object's name, the key of its caption and its offset from the top-right
  // corner. Columns are 130 apart for buttons 120 wide and rows 54 apart for a height of 44, which
  // leaves gaps of 10. SelectButton and DeselectButton share one spot and would overlap if both
  // were active.
  const struct {
    const char* name;
    const char* key;
    Vec2 position;
  } buttons[] = {
      {"SelectButton", "select_btn", Vec2(-20, -200)},  {"DeselectButton", "drop_btn", Vec2(-20, -200)},
      {"RemoveButton", "remove_btn", Vec2(-150, -200)}, {"ThrowButton", "throw_btn", Vec2(-280, -200)},
      {"PlusButton", "farther_btn", Vec2(-20, -254)},   {"MinusButton", "nearer_btn", Vec2(-150, -254)}};
  for (const auto& button : buttons) {
    AddButton(w, button.name, data::InterfaceText(w, button.key), panel, Vec2(1, 1), button.position,
              Vec2(120, ROW));
  }
  engine::GameObject& pad = AddWidget(w, "RotationPad", panel, Vec2(0, 0.5f), Vec2(20, 45), Vec2(360, 150));
  pad.AddComponent<engine::Panel>().color = engine::Color(1, 1, 1, 0.15f);
  controls->SetActive(false);
}

void InventaryWidget::Start() {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::Sandbox) {
    gameObject().SetActive(false);
    return;
  }
  // Done before the catalogue is looked up, so the window starts closed even when there is no
  // catalogue to fill it from.
  window->SetActive(false);
  const data::DataModel* catalog = data::DataModel::instance(world());
  if (!catalog) return;
  const data::InventoryCategory* first = nullptr;
  float x = 0;
  for (const data::InventoryCategory& category : catalog->InventoryCategories) {
    if (!Allowed(world(), category.categoryType)) continue;
    // The first allowed category is remembered and shown at the end, so the window already has
    // items when it is first opened.
    if (!first) first = &category;
    engine::Button& tab = AddButton(world(), category.name, category.name, *categoriesTabsContainer,
                                    Vec2(0, 0.5f), Vec2(x, 0), Vec2(100, ROW));
    // Moves on only for tabs that were made, so a refused category leaves no gap. Tabs sit at 0,
    // 104, 208 and so on; six of them end at 5 * 104 + 100 = 620, the container's width.
    x += 104;
    // Captures a reference to the catalogue's own entry, which must stay in place as long as the
    // tab can be clicked. The same holds for the item handlers in Fill.
    tabClicks_.push_back(tab.onClick.Subscribe([this, &category] { Fill(category); }));
  }
  if (first) Fill(*first);
}

void InventaryWidget::Fill(const data::InventoryCategory& category) {
  // Handlers of the old buttons are dropped before the buttons are destroyed, and the list of
  // pointers is emptied right after, so that nothing refers to a destroyed object when the new
  // grid is built.
  itemClicks_.clear();
  for (engine::GameObject* item : items) world().Destroy(*item);
  items.clear();
  int index = 0;
  for (const data::InventoryCategoryItem& item : category.items) {
    if (!Allowed(world(), item.category) || !PlayerInventaryManager::Placeable(world(), item)) continue;
    // Five columns, filled row by row from the top-left corner. Index 7 is column 2 of row 1, at
    // (248, -48); a full row ends at 4 * 124 + 120 = 616, within the container's 620. Skipped
    // items do not raise the index, so the grid has no holes.
    const Vec2 place(static_cast<float>(index % 5) * 124, -static_cast<float>(index / 5) * (ROW + 4));
    ++index;
    engine::Button& button = AddButton(world(), item.object->name(), item.object->name(), *itemsContainer,
                                       Vec2(0, 1), place, Vec2(120, ROW));
    const data::ShopItem* shop = item.object->GetComponent<data::ShopItem>();
    // A red square in the corner marks an item that is for sale and not bought yet. Objects
    // without a ShopItem count as free to use.
    if (shop && !shop->IsBought()) {
      AddWidget(world(), "Lock", button.transform(), Vec2(1, 1), Vec2(0, 0), Vec2(16, 16))
          .AddComponent<engine::Panel>()
          .color = engine::Color(0.8f, 0.2f, 0.2f, 1);
    }
    itemClicks_.push_back(button.onClick.Subscribe([this, &item] { OnItemTap(item); }));
    items.push_back(&button.gameObject());
  }
}

void InventaryWidget::OnItemTap(const data::InventoryCategoryItem& item) {
  const data::ShopItem* shop = item.object->GetComponent<data::ShopItem>();
  // The red mark does not stop a click, so the purchase is checked here again. An item bought
  // since the last Fill works at once, though its mark stays until the grid is rebuilt.
  if (shop && !shop->IsBought()) return;
  const match::GameController* controller = match::GameController::instance(world());
  // The controller, the player or its inventory manager may be absent. The null then carries
  // through and no object is created, but the loading panel still appears.
  const character::CharacterMotor* our = controller ? controller->OurPlayer.Get() : nullptr;
  if (PlayerInventaryManager* hands = our ? our->GetComponent<PlayerInventaryManager>() : nullptr) {
    hands->CreateItem(item.object->name());
  }
  loadingLockPanel->SetActive(true);
  // Pets have their own lock time, and the window closes together with the lock; for other
  // categories it stays open for the next choice.
  if (item.category == data::InventoryCategoryType::Pets) {
    Invoke("HideLoadingLock", PET_LOCK_SECONDS);
    Invoke("CloseWidget", PET_LOCK_SECONDS);
  } else {
    Invoke("HideLoadingLock", LOCK_SECONDS);
  }
}

// Works as a switch: a second click on the opening button closes the window again.
void InventaryWidget::Show() {
  window->SetActive(!window->activeSelf());
}

void InventaryWidget::CloseWidget() {
  window->SetActive(false);
}

void InventaryWidget::HideLoadingLock() {
  loadingLockPanel->SetActive(false);
}

}  // namespace sandbox
