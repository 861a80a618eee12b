#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "data/IShop.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "menus/ItemIcon.h"
#include "menus/ProductMode.h"

namespace data {
class ShopItem;
}

namespace engine {
class Button;
class GameObject;
class ScrollList;
class Text;
class Transform;
}  // namespace engine

namespace menus {

class GunPropsWidget;
class PlayerShopPreview;
class ShopItemButton;

// The shop of the menu scene: twelve tabs of catalogue items (tabButtons, in ProductMode order), an
// item list (rows of scrollViewContent, each a ShopItemButton), the preview of the tapped item, buying with
// coins and applying a bought item as the stored selection the next match uses.
//
// A tapped weapon is shown in the menu character's hand, a look item worn by it (through its
// IMenuCharacterLook), a character replaces it, and a vehicle, pet, horse or bodyguard stands on its
// own stand (the shapes of its template, when it has one); the camera moves to the tab's pose. What cannot be
// done says why in noticeLabel: a locked item ("Opens at level 5"), an item already bought, too few coins
// (with NotEnoughMoneyPanel), applying an item not bought.
//
// Leaving the shop puts the stored selection back on the menu character (a character, weapon or look
// item only previewed goes). It lives on an always-active object of the menu so that the main menu can ask it
// for the menu character; it is the world's instance, and its data::IShop, while it lives.
class ShopController : public engine::Component, public data::IShop {
 public:
  // Seconds the camera takes to a tab's pose.
  static constexpr float MENU_ANIMATION_SPEED = 0;
  static constexpr float PICKED_ANIMATION_SPEED = 0.5f;
  static constexpr float CAMERA_MOVE_TIME = 0.4f;

  static ShopController* instance(engine::World& world = engine::World::Current());

  ProductMode productMode = ProductMode::WeaponsCat1;
  engine::ScrollList* scrollViewContent = nullptr;
  std::vector<engine::Button*> tabButtons;
  engine::Button* BuyButton = nullptr;
  engine::Button* ApplyButton = nullptr;
  // The apply button's text, written through the data::LocalizedLabel on its object ("apply").
  engine::Text* ApplyBtnLabel = nullptr;
  engine::Text* BalanceLabel = nullptr;
  engine::Text* PriceLabel = nullptr;
  engine::Text* noticeLabel = nullptr;
  engine::GameObject* NotEnoughMoneyPanel = nullptr;
  engine::Button* notEnoughMoneyOkButton = nullptr;
  engine::Transform* menuPlayerPivot = nullptr;
  engine::Transform* shopCarPivot = nullptr;
  engine::Transform* shopPetPivot = nullptr;
  engine::Transform* shopBogyguardPivot = nullptr;
  engine::Transform* mainCamPosForGeneralMode = nullptr;
  engine::Transform* mainCamPosForVehicleMode = nullptr;
  engine::Transform* mainCamPosForGuardMode = nullptr;
  GunPropsWidget* gunPropsWidget = nullptr;
  // Opens the coin store.
  engine::Button* goToBankBtn = nullptr;

  // The items of the current tab, in display order.
  std::vector<data::ShopItem*> tempList;
  // The item buttons shown, in tempList's order.
  std::vector<engine::Ref<ShopItemButton>> shopItemButtons;
  engine::Ref<data::ShopItem> lastSelectedShopItem;
  engine::Ref<PlayerShopPreview> playerShopPreview;
  // The vehicle, pet or horse on its stand, and the bodyguard on its.
  engine::Ref<engine::GameObject> shopCarHolder;
  engine::Ref<engine::GameObject> guardHolder;

  void Awake() override;
  void Start() override;

  void OnShow();
  void OnLeaveShop();
  void OnBtnChangeMode(ProductMode mode);
  void OnShopItemButtonClick(data::ShopItem& item);
  void OmBuyBtnClick();
  void OmApplyBtnClick();
  // The menu character of the stored selection, unless there is one.
  void CreateMenuPlayer();
  // The stored weapon and look on the menu character.
  void ApplyLastBoughtParams();
  void OnCurrencyBalanceChanged(int balance);
  void OnGoToBankBtnClick();
  // A coin pack was credited: the balance, and the selected item's buttons (a bought one applied).
  void UpdateAfterIAP() override;
  void UpdateScrollViewContent();

 private:
  std::vector<data::ShopItem*> ItemsOf(ProductMode mode);
  // The player's level, as the catalogue counts it (1 without one).
  int PlayerLevel() const;
  void ApplyBought(data::ShopItem& item);
  // The menu character's model plays its pose at this speed: the menu's own stands still, one picked
  // on the characters' tab moves at half speed.
  void ReplaceMenuPlayer(std::string_view characterId, float animationSpeed);
  void SpawnMenuPlayer(std::string_view characterId, float animationSpeed);
  // The menu character stands ("MenuIdle") or shows what the shop offers ("MenuShow").
  void PoseMenuPlayer(std::string_view state);
  // False when the item's model is missing from the content (nothing is built).
  bool BuildStandModel(engine::Ref<engine::GameObject>& holder, engine::Transform* pivot,
                       const data::ShopItem& item, std::string_view templateName);
  void DestroyShopCar();
  void DestroyShopGuard();
  void PlaceCamera();
  void ShowBuyAndApply(bool buy, bool apply);
  void Notice(std::string text);
  // Whether the catalogue weapon's template sorts it into the second weapon tab.
  bool InSecondWeaponTab(const std::string& templateName);
  // The picture of an item of the current tab: a look item's own shapes, or the model its catalogue
  // template builds, pictured once for the shop's life.
  ItemIcon IconOf(const data::ShopItem& item);

  std::map<std::string, bool> secondTab_;
  std::map<std::string, ItemIcon> icons_;
  std::vector<core::Subscription> subscriptions_;
  std::vector<core::Subscription> rowClicks_;
};

}  // namespace menus
