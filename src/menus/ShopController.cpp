/*
 * Runs the shop around one piece of state, the current tab productMode, which decides what is
 * listed, how a tapped item is previewed, where the camera goes and which stored selection a
 * purchase changes. Opening the shop or switching tabs rebuilds tempList and its rows; a tap on a
 * row sets lastSelectedShopItem, and the buy and apply buttons act on that item. Previews change
 * only the menu character and the two stands, while ApplyBought writes the profile, so leaving the
 * shop can drop a preview by reading the profile again.
 */
#include "menus/ShopController.h"

#include <string>

#include "character/PlayerClothingManager.h"
#include "data/DataModel.h"
#include "data/InventoryCategory.h"
#include "data/LocalAnalytics.h"
#include "data/LocalStore.h"
#include "data/LocalizatioManager.h"
#include "data/LocalizedLabel.h"
#include "data/ShopItem.h"
#include "data/StatisticsManager.h"
#include "data/StorageController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/templates/Templates.h"
#include "engine/templates/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "menus/GunPropsWidget.h"
#include "menus/IMenuCharacterLook.h"
#include "menus/MainMenuScreen.h"
#include "menus/MenuCharacterLook.h"
#include "menus/PlayerShopPreview.h"
#include "menus/ScreenManager.h"
#include "menus/ShopItemButton.h"
#include "weapons/BaseWeaponScript.h"

namespace menus {

namespace {

bool IsWeaponTab(ProductMode mode) {
  return mode == ProductMode::WeaponsCat1 || mode == ProductMode::WeaponsCat2;
}

// Tabs whose model stands in shopCarHolder. Bodyguards are left out because they have their own
// holder, pivot and camera pose.
bool IsStandTab(ProductMode mode) {
  return mode == ProductMode::Vehicles || mode == ProductMode::Pets || mode == ProductMode::OtherVehicles ||
         mode == ProductMode::Horses;
}

// Sets kind and returns true for the four tabs whose items the character wears. For other tabs it
// returns false and leaves kind untouched, so kind may be used only after a true result. Smiles go
// with Beak, the same pairing ApplyLastBoughtParams uses for SelectedSmile.
bool LookKindOf(ProductMode mode, LookKind& kind) {
  switch (mode) {
    case ProductMode::Hats:
      kind = LookKind::Hat;
      return true;
    case ProductMode::Eyes:
      kind = LookKind::Eyes;
      return true;
    case ProductMode::Smiles:
      kind = LookKind::Beak;
      return true;
    case ProductMode::Shoes:
      kind = LookKind::Shoes;
      return true;
    default:
      return false;
  }
}

// A null entry and an entry without a ShopItem both give null, so callers need to check only the
// result.
data::ShopItem* ItemOf(engine::GameObject* entry) {
  return entry ? entry->GetComponent<data::ShopItem>() : nullptr;
}

// The catalogue object that carries this item: its name is the template to build.
std::string TemplateOf(const data::ShopItem& item) {
  return item.gameObject().name();
}

}  // namespace

ShopController* ShopController::instance(engine::World& world) {
  return world.Singleton<ShopController>();
}

void ShopController::Awake() {
  // The IShop registration is tried only after the first one succeeds. A failure of either is
  // logged and the buttons below are wired all the same.
  if (!world().RegisterSingleton<ShopController>(*this) || !world().RegisterSingleton<data::IShop>(*this)) {
    world().logger().Write(engine::LogLevel::Warning, "ShopController on \"" + gameObject().name() +
                                                          "\": another shop is live in this world");
  }
  // A button's index is its tab: tabButtons[0] opens the ProductMode with value 0. The second
  // bound keeps the cast within the known modes when the list is longer, and a null entry leaves
  // its tab without a button but does not shift the others.
  for (size_t i = 0; i < tabButtons.size() && i < PRODUCT_MODE_COUNT; ++i) {
    if (!tabButtons[i]) continue;
    const auto mode = static_cast<ProductMode>(i);
    subscriptions_.push_back(tabButtons[i]->onClick.Subscribe([this, mode] { OnBtnChangeMode(mode); }));
  }
  if (BuyButton) subscriptions_.push_back(BuyButton->onClick.Subscribe([this] { OmBuyBtnClick(); }));
  if (ApplyButton) subscriptions_.push_back(ApplyButton->onClick.Subscribe([this] { OmApplyBtnClick(); }));
  if (goToBankBtn) subscriptions_.push_back(goToBankBtn->onClick.Subscribe([this] { OnGoToBankBtnClick(); }));
  if (notEnoughMoneyOkButton) {
    subscriptions_.push_back(notEnoughMoneyOkButton->onClick.Subscribe([this] {
      if (NotEnoughMoneyPanel) NotEnoughMoneyPanel->SetActive(false);
    }));
  }
}

void ShopController::Start() {
  subscriptions_.push_back(data::LocalStore::CurrencyBalanceChanged(world()).Subscribe(
      [this](int balance) { OnCurrencyBalanceChanged(balance); }));
  productMode = ProductMode::WeaponsCat1;
  ShowBuyAndApply(false, false);
}

void ShopController::OnCurrencyBalanceChanged(int balance) {
  if (BalanceLabel) BalanceLabel->text = std::to_string(balance);
}

void ShopController::OnGoToBankBtnClick() {
  if (ScreenManager* screens = ScreenManager::instance(world()); screens && screens->bankScreen)
    screens->ShowScreen(*screens->bankScreen);
}

// With nothing selected, or a locked item, only the balance label changes. Otherwise exactly one
// of the two buttons is shown, and an item that is already bought is also stored as the selection
// for the current tab.
void ShopController::UpdateAfterIAP() {
  OnCurrencyBalanceChanged(data::LocalStore::currencyBalance(world()));
  data::ShopItem* item = lastSelectedShopItem.Get();
  if (!item || item->IsLocked()) return;
  const bool bought = item->IsBought();
  ShowBuyAndApply(!bought, bought);
  if (bought) ApplyBought(*item);
}

void ShopController::ShowBuyAndApply(bool buy, bool apply) {
  if (BuyButton) BuyButton->gameObject().SetActive(buy);
  if (ApplyButton) ApplyButton->gameObject().SetActive(apply);
}

void ShopController::Notice(std::string text) {
  if (noticeLabel) noticeLabel->text = std::move(text);
}

void ShopController::OnShow() {
  ShowBuyAndApply(false, false);
  Notice("");
  UpdateScrollViewContent();
  ApplyLastBoughtParams();
  PoseMenuPlayer("MenuShow");
}

// The stands are emptied first, then the character is restored, and only then its weapon and look,
// because a replaced character is a new object that has to be dressed again.
void ShopController::OnLeaveShop() {
  DestroyShopCar();
  DestroyShopGuard();
  if (gunPropsWidget) gunPropsWidget->Show(false);
  if (NotEnoughMoneyPanel) NotEnoughMoneyPanel->SetActive(false);
  // What was only previewed goes: the menu shows the stored selection.
  const data::StorageController* profile = data::StorageController::instance(world());
  const data::DataModel* catalog = data::DataModel::instance(world());
  engine::GameObject* stored = profile && catalog ? catalog->GetPlayerId(profile->SelectedPlayer()) : nullptr;
  const data::ShopItem* item = ItemOf(stored);
  // The character is rebuilt only when the one on show differs from the stored one: with A stored
  // and B previewed, B is destroyed and A spawned. Without a catalogue entry for the stored id the
  // present character stays.
  if (item && playerShopPreview && playerShopPreview->characterId != item->id)
    ReplaceMenuPlayer(item->id, MENU_ANIMATION_SPEED);
  ApplyLastBoughtParams();
  PoseMenuPlayer("MenuIdle");
}

// Answers from secondTab_ after the first question, since each answer costs building and
// destroying a whole weapon. A template that cannot be built, or has no BaseWeaponScript, is
// remembered as first tab.
bool ShopController::InSecondWeaponTab(const std::string& templateName) {
  auto known = secondTab_.find(templateName);
  if (known != secondTab_.end()) return known->second;
  // The tab is a field of the weapon's template: build it, unawake, to read it.
  bool second = false;
  engine::GameObject* weapon =
      world().Get<engine::Templates>().Instantiate(templateName, nullptr, std::nullopt, false);
  if (weapon) {
    if (auto* script = weapon->GetComponentInChildren<weapons::BaseWeaponScript>(true)) {
      second = script->weaponMenuCategory == weapons::WeaponMenuCategory::Cat2;
    }
    world().Destroy(*weapon);
  }
  secondTab_[templateName] = second;
  return second;
}

// Collects the tab's items in catalogue order, skipping entries without a ShopItem. The result is
// empty without a catalogue, and on a look tab also without a menu character that has a look,
// since those items come from the character itself.
std::vector<data::ShopItem*> ShopController::ItemsOf(ProductMode mode) {
  std::vector<data::ShopItem*> items;
  data::DataModel* catalog = data::DataModel::instance(world());
  if (!catalog) return items;
  const auto addEntries = [&items](const std::vector<engine::GameObject*>& entries) {
    for (engine::GameObject* entry : entries) {
      if (data::ShopItem* item = ItemOf(entry)) items.push_back(item);
    }
  };
  const auto addCategory = [&items](const data::InventoryCategory* category) {
    if (!category) return;
    for (const data::InventoryCategoryItem& object : category->items) {
      if (data::ShopItem* item = ItemOf(object.object)) items.push_back(item);
    }
  };
  LookKind kind = LookKind::Hat;
  if (IsWeaponTab(mode)) {
    for (engine::GameObject* entry : catalog->Weapons) {
      data::ShopItem* item = ItemOf(entry);
      // The two flags must agree for the weapon to be listed. On WeaponsCat1 the right side is
      // false, so a second-tab weapon gives true != false and is skipped; on WeaponsCat2 the same
      // weapon gives true != true and is kept.
      if (!item || InSecondWeaponTab(entry->name()) != (mode == ProductMode::WeaponsCat2)) continue;
      // The weapon's record holds its price, icon and free flag.
      if (const data::GunInfo* record = catalog->GetGunConfig(item->id)) {
        // The record's values are written into the shared ShopItem, so this must run before the
        // rows and the price label read the item. A weapon without a record keeps the values it
        // has.
        item->price = record->price;
        item->icon = record->gunIcon;
        item->isFreeGood = record->isFreeItem;
      }
      items.push_back(item);
    }
  } else if (mode == ProductMode::Players) {
    addEntries(catalog->Players);
  } else if (LookKindOf(mode, kind)) {
    IMenuCharacterLook* look = playerShopPreview ? playerShopPreview->Look() : nullptr;
    if (look) items = look->Items(kind);
  } else if (mode == ProductMode::Vehicles) {
    // Vehicles are taken by position, the second inventory category, while pets, other vehicles
    // and horses are looked up by type. Reordering InventoryCategories therefore changes what this
    // tab lists.
    if (catalog->InventoryCategories.size() > 1) addCategory(&catalog->InventoryCategories[1]);
  } else if (mode == ProductMode::Pets) {
    addCategory(catalog->GetInvCategory(data::InventoryCategoryType::Pets));
  } else if (mode == ProductMode::OtherVehicles) {
    addCategory(catalog->GetInvCategory(data::InventoryCategoryType::OtherVehicles));
  } else if (mode == ProductMode::Horses) {
    addCategory(catalog->GetInvCategory(data::InventoryCategoryType::Horses));
  } else if (mode == ProductMode::Bodyguards) {
    addEntries(catalog->Bodyguards);
  }
  return items;
}

// Rebuilds the list for productMode and hides both buttons, as no row of the new list has been
// tapped yet. It does not touch lastSelectedShopItem; OnBtnChangeMode clears that itself.
void ShopController::UpdateScrollViewContent() {
  // The click subscriptions are dropped before the rows whose buttons they listen to are cleared.
  rowClicks_.clear();
  if (scrollViewContent) scrollViewContent->Clear();
  tempList = ItemsOf(productMode);
  data::DataModel* catalog = data::DataModel::instance(world());
  if (IsWeaponTab(productMode) && gunPropsWidget && catalog && !tempList.empty()) {
    if (const data::GunInfo* record = catalog->GetGunConfig(tempList.front()->id))
      gunPropsWidget->SetGun(*record);
  }
  shopItemButtons.clear();
  for (data::ShopItem* item : tempList) {
    engine::GameObject* row = scrollViewContent ? scrollViewContent->AddRow() : nullptr;
    // Without a list, or when no row can be added, tempList stays full while shopItemButtons is
    // shorter. Code that pairs the two by index has to check both sizes.
    if (!row) break;
    ShopItemButton& entry = ShopItemButton::Attach(*row);
    entry.SetData(*item, IconOf(*item), PlayerLevel());
    shopItemButtons.emplace_back(&entry);
    if (auto* button = row->GetComponent<engine::Button>()) {
      // The handler holds a Ref and not the plain pointer, because a look item belongs to the menu
      // character and can disappear with it while its row is still listed. A tap then does
      // nothing.
      rowClicks_.push_back(button->onClick.Subscribe([this, ref = engine::Ref<data::ShopItem>(item)] {
        if (data::ShopItem* tapped = ref.Get()) OnShopItemButtonClick(*tapped);
      }));
    }
  }
  ShowBuyAndApply(false, false);
  OnCurrencyBalanceChanged(data::LocalStore::currencyBalance(world()));
}

int ShopController::PlayerLevel() const {
  const data::DataModel* catalog = data::DataModel::instance(world());
  return catalog ? catalog->PlayerLevelIndex() : 1;
}

// Reads productMode to tell look items from template items, so it must be called only for items of
// the current tab.
ItemIcon ShopController::IconOf(const data::ShopItem& item) {
  LookKind kind = LookKind::Hat;
  // Look items are the menu rooster's own objects, which go with it: pictured each time.
  if (LookKindOf(productMode, kind)) return ItemIcon::Of(item.gameObject());
  auto known = icons_.find(item.id);
  if (known != icons_.end()) return known->second;
  ItemIcon icon;
  auto& templates = world().Get<engine::Templates>();
  engine::GameObject* model = templates.Exists(TemplateOf(item))
                                  ? templates.Instantiate(TemplateOf(item), nullptr, std::nullopt, false)
                                  : nullptr;
  // The model is built just to be pictured and is destroyed right after. When the template does
  // not exist or cannot be built, the default icon is cached below, so the attempt is not repeated
  // for that id.
  if (model) {
    icon = ItemIcon::Of(*model);
    world().Destroy(*model);
  }
  return icons_[item.id] = std::move(icon);
}

// The selection is cleared along with the tab change because ApplyBought interprets the selected
// item by productMode: a hat kept while switching to Shoes would be stored as shoes.
void ShopController::OnBtnChangeMode(ProductMode mode) {
  productMode = mode;
  lastSelectedShopItem = nullptr;
  Notice("");
  UpdateScrollViewContent();
  ApplyLastBoughtParams();
  // The stand the new tab uses is left alone, since BuildStandModel replaces its model on the next
  // tap. Pets, other vehicles and horses share the vehicle's holder but start with both stands
  // empty.
  if (mode == ProductMode::Vehicles) {
    DestroyShopGuard();
  } else if (mode == ProductMode::Bodyguards) {
    DestroyShopCar();
  } else {
    DestroyShopCar();
    DestroyShopGuard();
  }
  PlaceCamera();
  // Stand tabs select their first item at once, so the stand is not empty when the tab opens. The
  // bodyguards' tab waits for a tap.
  if (IsStandTab(mode) && !tempList.empty()) OnShopItemButtonClick(*tempList.front());
  if (!gunPropsWidget) return;
  if (!IsWeaponTab(mode)) {
    gunPropsWidget->Show(false);
    return;
  }
  data::DataModel* catalog = data::DataModel::instance(world());
  // UpdateScrollViewContent has just given the widget the first weapon of the list. This replaces
  // it with the weapon in the character's hand, when that one has a record.
  const data::GunInfo* record =
      catalog && playerShopPreview ? catalog->GetGunConfig(playerShopPreview->shownWeapon()) : nullptr;
  if (record) gunPropsWidget->SetGun(*record);
}

// Stand tabs use the vehicle pose, bodyguards their own, and the rest the general one. A pose that
// is not set leaves the camera where it is.
void ShopController::PlaceCamera() {
  engine::Transform* pose = mainCamPosForGeneralMode;
  if (IsStandTab(productMode)) pose = mainCamPosForVehicleMode;
  if (productMode == ProductMode::Bodyguards) pose = mainCamPosForGuardMode;
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera || !pose) return;
  // Turned at once, moved there in CAMERA_MOVE_TIME.
  engine::Tweens& tweens = world().Get<engine::Tweens>();
  // An earlier move still running is cancelled first, otherwise two tweens would pull the camera
  // to different places when tabs are switched within CAMERA_MOVE_TIME.
  tweens.Cancel(camera->gameObject());
  // Detached, so that no parent's movement is added to the world-space move below.
  camera->transform().SetParent(nullptr);
  camera->transform().SetRotation(pose->rotation());
  engine::TweenOptions options;
  options.space = engine::Space::World;
  tweens.Move(camera->gameObject(), pose->position(), CAMERA_MOVE_TIME, options);
}

// Shows the item the way its tab requires, then sets the price, the buttons and the notice from
// its state. Locked is tested before bought, so a locked item offers neither button, though it is
// still previewed.
void ShopController::OnShopItemButtonClick(data::ShopItem& item) {
  lastSelectedShopItem = &item;
  data::DataModel* catalog = data::DataModel::instance(world());
  LookKind kind = LookKind::Hat;
  bool shown = true;
  if (IsWeaponTab(productMode)) {
    if (playerShopPreview) playerShopPreview->ShowWeapon(item.id);
    const data::GunInfo* record = catalog ? catalog->GetGunConfig(item.id) : nullptr;
    if (record && gunPropsWidget) gunPropsWidget->SetGun(*record);
  } else if (productMode == ProductMode::Players) {
    ReplaceMenuPlayer(item.id, PICKED_ANIMATION_SPEED);
    PoseMenuPlayer("MenuShow");
  } else if (LookKindOf(productMode, kind)) {
    IMenuCharacterLook* look = playerShopPreview ? playerShopPreview->Look() : nullptr;
    if (look) look->Wear(kind, item.id);
  } else if (IsStandTab(productMode)) {
    shown = BuildStandModel(shopCarHolder,
                            productMode == ProductMode::Vehicles || productMode == ProductMode::OtherVehicles
                                ? shopCarPivot
                                : shopPetPivot,
                            item, TemplateOf(item));
  } else if (productMode == ProductMode::Bodyguards) {
    shown = BuildStandModel(guardHolder, shopBogyguardPivot, item, TemplateOf(item));
  }
  // Whatever stand the tab does not use is emptied: a tapped hat clears both, a pet clears the
  // guard, a bodyguard clears the vehicle or pet.
  if (!IsStandTab(productMode)) DestroyShopCar();
  if (productMode != ProductMode::Bodyguards) DestroyShopGuard();
  if (PriceLabel) PriceLabel->text = std::to_string(item.price);
  // An item whose model is missing from this version's content says so instead of an empty stand.
  const std::string noPreview = shown ? "" : data::InterfaceText(world(), "no_preview", item.id);
  if (item.IsLocked()) {
    ShowBuyAndApply(false, false);
    // A locked item without a model gets both messages, joined by a full stop and a space.
    Notice(data::InterfaceText(world(), "opens_at_level", std::to_string(item.openingLevel)) +
           (shown ? "" : ". " + noPreview));
  } else if (item.IsBought()) {
    // The label is set back to "apply" here because ApplyBought leaves it at "applied" from the
    // item before.
    ShowBuyAndApply(false, true);
    if (auto* label = ApplyBtnLabel ? ApplyBtnLabel->GetComponent<data::LocalizedLabel>() : nullptr)
      label->SetTextByKey("apply");
    Notice(noPreview);
  } else {
    ShowBuyAndApply(true, false);
    Notice(noPreview);
  }
  PlaceCamera();
}

// Checks the item's state again before any coins are spent, so a tap on an item already bought or
// locked ends in a notice only.
void ShopController::OmBuyBtnClick() {
  data::ShopItem* item = lastSelectedShopItem.Get();
  if (!item) return;
  if (item->IsBought()) {
    Notice(data::InterfaceText(world(), "already_bought"));
    return;
  }
  if (item->IsLocked()) {
    Notice(data::InterfaceText(world(), "opens_at_level", std::to_string(item->openingLevel)));
    return;
  }
  engine::World& w = world();
  // BuyItem decides whether the purchase goes through. On false nothing is applied, no experience
  // is added and no event is reported.
  if (!data::LocalStore::BuyItem(*item)) {
    w.logger().Write(engine::LogLevel::Debug, "not enough coins");
    if (NotEnoughMoneyPanel) NotEnoughMoneyPanel->SetActive(true);
    Notice(data::InterfaceText(world(), "not_enough_coins_needed", std::to_string(item->price)));
    return;
  }
  // A bought item is applied at once, without a tap on the apply button; that button then appears
  // with the label "applied".
  ApplyBought(*item);
  ShowBuyAndApply(false, true);
  data::StatisticsManager::AddExp(item->experience, w);
  w.Get<data::LocalAnalytics>().Report("BuyGood", {{"goodId", item->id}});
  Notice(data::InterfaceText(world(), "bought"));
  // Redraws only the bought item's row, so its price turns into the bought text while the list
  // keeps its place.
  for (size_t i = 0; i < tempList.size() && i < shopItemButtons.size(); ++i) {
    if (tempList[i] == item && shopItemButtons[i])
      shopItemButtons[i]->SetData(*item, IconOf(*item), PlayerLevel());
  }
}

void ShopController::OmApplyBtnClick() {
  data::ShopItem* item = lastSelectedShopItem.Get();
  if (!item) return;
  if (item->IsLocked()) {
    Notice(data::InterfaceText(world(), "opens_at_level", std::to_string(item->openingLevel)));
    return;
  }
  if (!item->IsBought()) {
    Notice(data::InterfaceText(world(), "buy_it_first"));
    return;
  }
  ApplyBought(*item);
}

// Stores the item under the selection that belongs to productMode, so the item must come from the
// current tab. Without a profile nothing is stored and the label stays as it was.
void ShopController::ApplyBought(data::ShopItem& item) {
  data::StorageController* profile = data::StorageController::instance(world());
  if (!profile) return;
  switch (productMode) {
    case ProductMode::WeaponsCat1:
    case ProductMode::WeaponsCat2:
      // The gun is stored per character, under the id of the one on show. If a character is only
      // being previewed, the gun is saved for that one and not for the stored character.
      if (playerShopPreview) profile->SetPlayerSelectedGun(playerShopPreview->characterId, item.id);
      if (data::DataModel* catalog = data::DataModel::instance(world()); catalog && gunPropsWidget) {
        if (const data::GunInfo* record = catalog->GetGunConfig(item.id)) gunPropsWidget->SetGun(*record);
      }
      break;
    case ProductMode::Players:
      profile->SetSelectedPlayer(item.id);
      break;
    case ProductMode::Hats:
      profile->SetSelectedHat(item.id);
      break;
    case ProductMode::Shoes:
      profile->SetSelectedShoes(item.id);
      break;
    case ProductMode::Eyes:
      profile->SetSelectedEyes(item.id);
      break;
    case ProductMode::Smiles:
      profile->SetSelectedSmile(item.id);
      break;
    default:
      // Vehicles, pets, horses and bodyguards: having bought one is what counts.
      break;
  }
  if (ApplyBtnLabel) ApplyBtnLabel->text = data::InterfaceText(world(), "applied");
}

void ShopController::CreateMenuPlayer() {
  if (playerShopPreview) return;
  const data::StorageController* profile = data::StorageController::instance(world());
  SpawnMenuPlayer(profile ? profile->SelectedPlayer() : "", MENU_ANIMATION_SPEED);
  ApplyLastBoughtParams();
}

// The reference is cleared before spawning because SpawnMenuPlayer can return early, for an
// unknown id or a model that cannot be built; the menu then has no character.
void ShopController::ReplaceMenuPlayer(std::string_view characterId, float animationSpeed) {
  if (PlayerShopPreview* old = playerShopPreview.Get()) world().Destroy(old->gameObject());
  playerShopPreview = nullptr;
  SpawnMenuPlayer(characterId, animationSpeed);
}

void ShopController::SpawnMenuPlayer(std::string_view characterId, float animationSpeed) {
  const data::DataModel* catalog = data::DataModel::instance(world());
  engine::GameObject* entry = catalog ? catalog->GetPlayerId(characterId) : nullptr;
  if (!entry) return;
  engine::GameObject* rooster = PlayerShopPreview::SpawnForShow(world(), entry->name(), menuPlayerPivot);
  if (!rooster) return;
  // The look component is added only to models that have a PlayerClothingManager, and before the
  // object is activated.
  if (rooster->GetComponent<character::PlayerClothingManager>()) rooster->AddComponent<MenuCharacterLook>();
  auto& preview = rooster->AddComponent<PlayerShopPreview>();
  const data::ShopItem* item = ItemOf(entry);
  // This id is the key for the character's stored gun and is what OnLeaveShop compares, so it has
  // to be the catalogue item's id; the entry's name serves only when there is no item.
  preview.characterId = item ? item->id : entry->name();
  rooster->SetActive(true);
  preview.SetAnimationSpeed(animationSpeed);
  // A new character begins in the idle pose, so callers that want "MenuShow" must set it after
  // spawning.
  preview.PlayMenuPose("MenuIdle");
  playerShopPreview = &preview;
}

void ShopController::PoseMenuPlayer(std::string_view state) {
  if (PlayerShopPreview* preview = playerShopPreview.Get()) preview->PlayMenuPose(state);
}

// Overwrites whatever is previewed with what the profile holds, which is why it runs after each
// tab change and when the shop opens or closes. It does not change which character is shown.
void ShopController::ApplyLastBoughtParams() {
  PlayerShopPreview* preview = playerShopPreview.Get();
  const data::StorageController* profile = data::StorageController::instance(world());
  if (!preview || !profile) return;
  preview->ShowWeapon(profile->GetPlayerSelectedGun(preview->characterId));
  if (IMenuCharacterLook* look = preview->Look()) {
    look->Wear(LookKind::Eyes, profile->SelectedEyes());
    look->Wear(LookKind::Hat, profile->SelectedHat());
    look->Wear(LookKind::Beak, profile->SelectedSmile());
    look->Wear(LookKind::Shoes, profile->SelectedShoes());
  }
}

// Empties the holder first, so a failed build leaves an empty stand and not the previous item's
// model.
bool ShopController::BuildStandModel(engine::Ref<engine::GameObject>& holder, engine::Transform* pivot,
                                     const data::ShopItem& item, std::string_view templateName) {
  if (engine::GameObject* old = holder.Get()) world().Destroy(*old);
  holder = nullptr;
  if (!world().Get<engine::Templates>().Exists(templateName)) return false;
  // A stand without a pivot is not missing content, so it counts as success and no "no_preview"
  // notice appears.
  if (!pivot) return true;
  engine::GameObject* model = PlayerShopPreview::SpawnForShow(world(), templateName, pivot);
  if (!model) return false;
  // The same factor on all three axes keeps the proportions: scaleForShop 2 gives a model twice as
  // wide, high and deep.
  model->transform().SetLocalScale(engine::Vec3(item.scaleForShop, item.scaleForShop, item.scaleForShop));
  model->SetActive(true);
  holder = model;
  return true;
}

void ShopController::DestroyShopCar() {
  if (engine::GameObject* model = shopCarHolder.Get()) world().Destroy(*model);
  shopCarHolder = nullptr;
}

void ShopController::DestroyShopGuard() {
  if (engine::GameObject* model = guardHolder.Get()) world().Destroy(*model);
  guardHolder = nullptr;
}

}  // namespace menus
