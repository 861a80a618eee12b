/*
 * Drives the shop screen through its widgets and, for paths the screen hides, through the
 * controller's button handlers. The fixture opens the shop on a menu world before each body runs,
 * so a test starts with the weapon list showing. Results are read where they end up: coins, store
 * keys, notice text, the previewed character and the stand. The recurring split is between tapping
 * an item, which only previews it, and buying it, which takes coins and writes the selection to
 * the store. Tests that change experience or coins do so before the tap whose outcome depends on
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "character/CharacterMotor.h"
#include "character/CharacterPose.h"
#include "character/PlayerClothingManager.h"
#include "data/DataModel.h"
#include "data/LocalAnalytics.h"
#include "data/LocalStore.h"
#include "data/ShopItem.h"
#include "data/StatisticsManager.h"
#include "data/StorageController.h"
#include "data/StoreKeys.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/math/Quat.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Ui.h"
#include "menus/MenuRoom.h"
#include "menus/PlayerShopPreview.h"
#include "menus/ShopController.h"

namespace menutest {
namespace {

using data::StoreKeys;
using menus::ProductMode;

// Child paths are appended to this prefix with no slash added between, as in SHOP +
// "GunPanel/Title".
const std::string SHOP = Screen("ShopScreen");

// GoogleTest builds a new fixture object for each test, so purchases, levels and stored selections
// made in one test do not reach the next.
class ShopTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can take an open shop
  // for granted.
  void SetUp() override {
    ASSERT_TRUE(room.OpenMenu());
    ASSERT_TRUE(room.Click(MAIN + "ShopButton"));
    ASSERT_TRUE(room.Shows(SHOP + "Items"));
  }

  engine::World& World() { return room.World(); }
  // The controller is looked up at each call and not kept, so a test that loads the menu scene
  // again goes on with the instance in place at that time.
  menus::ShopController& Shop() { return *menus::ShopController::instance(World()); }
  int Coins() { return data::LocalStore::currencyBalance(World()); }
  // Brings the player to exactly this level by adding the experience that is missing. Level 1
  // means 0 experience; level n from 2 up needs one point more than entry n - 2 of the catalogue's
  // table, so SetLevel(5) reads entry 3. The assertion at the end returns from this helper only;
  // the calling test goes on after it.
  void SetLevel(int level) {
    const data::DataModel& catalog = *data::DataModel::instance(World());
    // The table is read with at(), so a level past its end throws. Level 0 does as well, since -2
    // turns into a huge index.
    const int experience = level == 1 ? 0 : catalog.playerExpLevels.at(static_cast<size_t>(level - 2)) + 1;
    // AddExp takes an increment, hence the subtraction: with 30 points held and 101 wanted, 71 are
    // added. Asking for a lower level passes a negative amount.
    data::StatisticsManager::AddExp(experience - data::DataModel::PlayerExp(World()), World());
    ASSERT_EQ(catalog.PlayerLevelIndex(), level);
  }
  // The row of the current tab that shows this item.
  std::string Row(std::string_view id) {
    const auto* list = engine::Ui::FindObject(World(), SHOP + "Items")->GetComponent<engine::ScrollList>();
    // Rows are matched by the name they display and the first match wins, so the answer holds only
    // for the tab that is open now. Ask again after switching tabs.
    for (size_t i = 0; i < list->rowCount(); ++i) {
      const std::string row = SHOP + "Items/Row" + std::to_string(i);
      if (room.Ui().TextOf(row + "/Name") == id) return row;
    }
    // A fatal assertion cannot be used in a function that returns a value. The failure is recorded
    // and a path outside the "Row" plus number pattern is returned, so the caller does not go on
    // with some other item's row.
    ADD_FAILURE() << "no row shows " << id;
    return SHOP + "Items/None";
  }
  std::string Notice() { return room.Ui().TextOf(SHOP + "Notice"); }
  bool Bought(std::string_view id) { return room.Store().GetInt(StoreKeys::Bought(id)) == 1; }
  // The item of a kind the menu rooster shows, empty when none.
  std::string Worn(engine::Ref<data::ShopItem> character::PlayerClothingManager::*kind) {
    // The member pointer chooses the clothing slot, so one helper serves hats, shoes, eyes and
    // beaks.
    const auto* clothing = Shop().playerShopPreview->GetComponent<character::PlayerClothingManager>();
    const data::ShopItem* item = clothing ? (clothing->*kind).Get() : nullptr;
    // An item that is still referenced but inactive in the hierarchy counts as not worn, so the
    // checks are about what is on show and not just about the reference.
    return item && item->gameObject().activeInHierarchy() ? item->id : "";
  }
  std::string WornHat() { return Worn(&character::PlayerClothingManager::lastHat); }

  MenuRoom room;
};

TEST_F(ShopTest, TheMenuCharacterIsTheStoredOneWithItsWeaponAndNothingThatPlays) {
  menus::PlayerShopPreview* preview = Shop().playerShopPreview.Get();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->characterId, "Rooster");
  // The expected weapon is read from the store and not spelled out, so the test ties the preview
  // to the selection whatever the starting weapon is.
  EXPECT_EQ(preview->shownWeapon(), room.Store().GetString(StoreKeys::SelectedGun("Rooster")));
  EXPECT_EQ(preview->GetComponentInChildren<character::CharacterMotor>(true), nullptr);
  EXPECT_EQ(preview->transform().parent()->gameObject().name(), "MenuPlayerPivot");
  EXPECT_TRUE(preview->IsUnlocked());
}

// The boundary case: the balance equals the price, 200 against 200, so a check that demanded more
// coins than the price would fail here.
TEST_F(ShopTest, BuyingWithExactlyTheBalanceLeavesNoCoinsAndAppliesTheWeapon) {
  SetLevel(2);
  data::LocalStore::SetCurrencyBalance(200, World());
  // Taken after SetLevel, which itself adds experience; otherwise the 5 points for the purchase
  // could not be told apart.
  const int experience = data::DataModel::PlayerExp(World());
  ASSERT_TRUE(room.Click(Row("AK")));
  EXPECT_EQ(room.Ui().TextOf(SHOP + "Price"), "200");
  EXPECT_EQ(Shop().playerShopPreview->shownWeapon(), "AK");
  EXPECT_EQ(room.Ui().TextOf(SHOP + "GunPanel/Title"), "AK");
  EXPECT_FALSE(room.Shows(SHOP + "ApplyButton"));
  ASSERT_TRUE(room.Click(SHOP + "BuyButton"));

  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(room.Ui().TextOf(SHOP + "Balance"), "0");
  EXPECT_TRUE(Bought("AK"));
  EXPECT_EQ(room.Store().GetString(StoreKeys::SelectedGun("Rooster")), "AK");
  EXPECT_EQ(room.Ui().TextOf(SHOP + "ApplyButton"), "Applied");
  EXPECT_TRUE(room.Shows(SHOP + "ApplyButton"));
  EXPECT_FALSE(room.Shows(SHOP + "BuyButton"));
  EXPECT_EQ(data::DataModel::PlayerExp(World()), experience + 5);
  const auto& events = World().Get<data::LocalAnalytics>().events();
  // Fatal because back() on an empty list is undefined.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "BuyGood");
  EXPECT_EQ(events.back().parameters.at(0).first, "goodId");
  EXPECT_EQ(std::get<std::string>(events.back().parameters.at(0).second), "AK");

  // Bought is bought: a second purchase takes nothing.
  EXPECT_FALSE(room.Ui().Click(SHOP + "BuyButton"));
  // The button is hidden by now, so the handler is called directly to test its own guard. With 500
  // coins against a price of 200, the refusal cannot be for lack of money.
  data::LocalStore::SetCurrencyBalance(500, World());
  Shop().OmBuyBtnClick();
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(Notice(), "Already bought");
}

// The refusals: each leaves the wallet and the stored selection as they were and says why.
TEST_F(ShopTest, APurchaseBelowTheLevelOrWithoutTheCoinsChangesNothingAndSaysWhy) {
  SetLevel(2);
  data::LocalStore::SetCurrencyBalance(400, World());
  // Remembered before any refusal, so both halves of the test compare with the same starting
  // weapon.
  const std::string gun = room.Store().GetString(StoreKeys::SelectedGun("Rooster"));
  ASSERT_TRUE(room.Click(Row("Sniper")));  // opens at level 5
  EXPECT_TRUE(room.Shows(Row("Sniper") + "/Lock"));
  EXPECT_EQ(room.Ui().TextOf(Row("Sniper") + "/Lock/Level"), "5");
  EXPECT_FALSE(room.Shows(SHOP + "BuyButton"));
  EXPECT_FALSE(room.Shows(SHOP + "ApplyButton"));
  EXPECT_EQ(Notice(), "Opens at level 5");
  // Both buttons are hidden for a locked item, so the handlers are called directly: each must
  // refuse by itself, and the level notice must still stand after both.
  Shop().OmBuyBtnClick();
  Shop().OmApplyBtnClick();
  EXPECT_EQ(Coins(), 400);
  EXPECT_FALSE(Bought("Sniper"));
  EXPECT_EQ(room.Store().GetString(StoreKeys::SelectedGun("Rooster")), gun);
  EXPECT_EQ(Notice(), "Opens at level 5");

  // At its opening level an item shows the lock yet can be bought; 350 coins are too few here.
  data::LocalStore::SetCurrencyBalance(300, World());
  SetLevel(3);
  ASSERT_TRUE(room.Click(SHOP + "Tab0"));
  EXPECT_TRUE(room.Shows(Row("Shotgun") + "/Lock"));
  ASSERT_TRUE(room.Click(Row("Shotgun")));
  ASSERT_TRUE(room.Click(SHOP + "BuyButton"));
  // 300 held against 350 needed: the balance must stay whole, with no part of the price taken.
  EXPECT_EQ(Coins(), 300);
  EXPECT_FALSE(Bought("Shotgun"));
  EXPECT_TRUE(room.Shows("Menu/Canvas/NotEnoughMoneyPanel"));
  EXPECT_EQ(Notice(), "Not enough coins: 350 needed");
  ASSERT_TRUE(room.Click("Menu/Canvas/NotEnoughMoneyPanel/Window/OkButton"));
  EXPECT_FALSE(room.Shows("Menu/Canvas/NotEnoughMoneyPanel"));

  // An item not bought cannot be applied.
  Shop().OmApplyBtnClick();
  // The Shotgun is still the tapped item, so this notice replaces the one about coins.
  EXPECT_EQ(Notice(), "Buy it first");
  EXPECT_EQ(room.Store().GetString(StoreKeys::SelectedGun("Rooster")), gun);
}

TEST_F(ShopTest, ABoughtCharacterReplacesTheMenuCharacterAndStaysTheSelection) {
  SetLevel(2);
  data::LocalStore::SetCurrencyBalance(1000, World());
  ASSERT_TRUE(room.Click(SHOP + "Tab1"));
  ASSERT_TRUE(room.Click(Row("RoosterWhite")));
  ASSERT_NE(Shop().playerShopPreview.Get(), nullptr);
  EXPECT_EQ(Shop().playerShopPreview->characterId, "RoosterWhite");
  // The preview has already changed while the stored selection has not; only the purchase below
  // moves it.
  EXPECT_EQ(room.Store().GetString(StoreKeys::SELECTED_PLAYER), "Rooster");
  ASSERT_TRUE(room.Click(SHOP + "BuyButton"));
  // RoosterWhite costs 150, which takes 1000 down to 850. The same 850 is expected again after
  // RoosterBlack was only looked at.
  EXPECT_EQ(Coins(), 850);
  EXPECT_EQ(room.Store().GetString(StoreKeys::SELECTED_PLAYER), "RoosterWhite");

  // A character only previewed goes when the shop is left.
  SetLevel(4);
  ASSERT_TRUE(room.Click(SHOP + "Tab1"));
  ASSERT_TRUE(room.Click(Row("RoosterBlack")));
  EXPECT_EQ(Shop().playerShopPreview->characterId, "RoosterBlack");
  ASSERT_TRUE(room.Click(SHOP + "BackButton"));
  ASSERT_NE(Shop().playerShopPreview.Get(), nullptr);
  EXPECT_EQ(Shop().playerShopPreview->characterId, "RoosterWhite");
  EXPECT_EQ(Coins(), 850);

  // The next menu dresses its character from the store.
  room.World().LoadScene("MainMenu");
  ASSERT_TRUE(room.InMainMenu());
  ASSERT_NE(Shop().playerShopPreview.Get(), nullptr);
  EXPECT_EQ(Shop().playerShopPreview->characterId, "RoosterWhite");
}

// Follows one hat through preview, purchase and return. The Cap costs 80, so 100 coins become 20,
// and from then on it is the hat that comes back whenever a preview ends.
TEST_F(ShopTest, ALookItemIsWornOnTapAndStoredOnceBought) {
  data::LocalStore::SetCurrencyBalance(100, World());
  ASSERT_TRUE(room.Click(SHOP + "Tab2"));
  ASSERT_TRUE(room.Click(Row("Cap")));
  EXPECT_EQ(WornHat(), "Cap");
  EXPECT_EQ(room.Store().GetString(StoreKeys::HAT), "");
  ASSERT_TRUE(room.Click(SHOP + "BuyButton"));
  EXPECT_EQ(room.Store().GetString(StoreKeys::HAT), "Cap");
  EXPECT_EQ(Coins(), 20);

  // Tapping another hat previews it; another tab, or leaving the shop, puts the stored one back on.
  ASSERT_TRUE(room.Click(Row("TopHat")));
  EXPECT_EQ(WornHat(), "TopHat");
  ASSERT_TRUE(room.Click(SHOP + "Tab0"));
  EXPECT_EQ(WornHat(), "Cap");
  ASSERT_TRUE(room.Click(SHOP + "Tab2"));
  ASSERT_TRUE(room.Click(Row("TopHat")));
  ASSERT_TRUE(room.Click(SHOP + "BackButton"));
  EXPECT_EQ(WornHat(), "Cap");
}

// Each look tab lists the rooster's own items of its kind; a tapped one is the one it shows.
TEST_F(ShopTest, EveryLookTabListsAndPreviewsTheRoostersItems) {
  using Clothing = character::PlayerClothingManager;
  // Each case ties a tab to the clothing slot it fills and to the names its list starts with.
  // Entry 0 is the bare look; entries 1 and 2 are the ones tapped below.
  const struct {
    int tab;
    engine::Ref<data::ShopItem> Clothing::*kind;
    std::vector<std::string> first;
  } cases[] = {
      {2, &Clothing::lastHat, {"NoHat", "TopHat", "Cap", "Crown"}},
      {3, &Clothing::lastShoes, {"NoShoes", "Sneakers", "Boots", "Flippers"}},
      {4, &Clothing::lastEyes, {"NoGlasses", "Sunglasses", "Goggles", "Monocle"}},
      {5, &Clothing::lastBeak, {"NoSmile", "Mustache", "GoldenBeak", "Cigar"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(room.Click(SHOP + "Tab" + std::to_string(c.tab)));
    for (size_t i = 0; i < c.first.size(); ++i) {
      // Only the start of the list is compared, so items added after these four do not break the
      // test.
      EXPECT_EQ(room.Ui().TextOf(SHOP + "Items/Row" + std::to_string(i) + "/Name"), c.first[i]) << c.tab;
    }
    ASSERT_TRUE(room.Click(Row(c.first[1])));
    EXPECT_EQ(Worn(c.kind), c.first[1]) << c.tab;
    // The second tap shows that a new preview takes over the slot: on tab 2 lastHat goes from
    // "TopHat" to "Cap".
    ASSERT_TRUE(room.Click(Row(c.first[2])));
    EXPECT_EQ(Worn(c.kind), c.first[2]) << c.tab;
  }
}

// The menu rooster of a new menu wears the stored selection.
TEST_F(ShopTest, TheMenuRoosterWearsTheStoredLook) {
  // The selection is written straight to the store, with no purchase. The scene must then be
  // loaded again, because the fixture has already opened a menu whose character was dressed before
  // these keys were set.
  room.Store().SetString(StoreKeys::HAT, "Crown");
  room.Store().SetString(StoreKeys::SHOES, "Boots");
  room.Store().SetString(StoreKeys::EYES, "Monocle");
  room.Store().SetString(StoreKeys::SMILE, "Cigar");
  room.World().LoadScene("MainMenu");
  ASSERT_TRUE(room.InMainMenu());
  EXPECT_EQ(WornHat(), "Crown");
  EXPECT_EQ(Worn(&character::PlayerClothingManager::lastShoes), "Boots");
  EXPECT_EQ(Worn(&character::PlayerClothingManager::lastEyes), "Monocle");
  EXPECT_EQ(Worn(&character::PlayerClothingManager::lastBeak), "Cigar");
}

TEST_F(ShopTest, TheCameraTurnsToATabsPoseAtOnceAndMovesThereInFourTenthsOfASecond) {
  engine::Transform& camera = engine::Camera::Main(World())->transform();
  const engine::Vec3 start = camera.position();
  const engine::Transform& pose = *Shop().mainCamPosForVehicleMode;
  // A precondition: had the camera started near the pose, the position checks below would say
  // nothing about the move.
  ASSERT_GT(engine::Vec3::Distance(start, pose.position()), 1.0f);
  ASSERT_TRUE(room.Click(SHOP + "Tab6"));
  EXPECT_LT(engine::Quat::Angle(camera.rotation(), pose.rotation()), 0.1f);
  // The rotation is already in place here while the position still lags behind; checking both at
  // this moment is what tells the turn from the glide.
  EXPECT_GT(engine::Vec3::Distance(camera.position(), pose.position()), 0.1f);
  // The extra 0.05 seconds lets the last frame of the move fall inside the wait.
  room.sim.RunFor(menus::ShopController::CAMERA_MOVE_TIME + 0.05);
  EXPECT_LT(engine::Vec3::Distance(camera.position(), pose.position()), 0.01f);
}

TEST_F(ShopTest, EveryTabListsItsCatalogueItems) {
  const struct {
    int tab;
    std::vector<std::string> first;
  } cases[] = {
      {0, {"Pistol", "AK", "Shotgun"}},
      {1, {"Rooster", "RoosterWhite", "RoosterBlack", "RoosterGolden"}},
      {6, {"Jeep", "Buggy", "MonsterTruck", "Moto"}},
      {10, {"guard_rooster", "guard_turkey"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(room.Click(SHOP + "Tab" + std::to_string(c.tab)));
    // The number in a tab's name is also the value of its ProductMode, so the two must be kept in
    // step when tabs are added or reordered.
    EXPECT_EQ(Shop().productMode, static_cast<ProductMode>(c.tab));
    for (size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_EQ(room.Ui().TextOf(SHOP + "Items/Row" + std::to_string(i) + "/Name"), c.first[i]) << c.tab;
    }
  }
  // The stand tabs select their first item; the weapon panel is for the weapon tabs only.
  ASSERT_TRUE(room.Click(SHOP + "Tab6"));
  ASSERT_NE(Shop().lastSelectedShopItem.Get(), nullptr);
  EXPECT_EQ(Shop().lastSelectedShopItem->id, "Jeep");
  EXPECT_FALSE(room.Shows(SHOP + "GunPanel"));
  ASSERT_TRUE(room.Click(SHOP + "Tab0"));
  EXPECT_TRUE(room.Shows(SHOP + "GunPanel"));
  // Leaving the shop returns to the main menu.
  ASSERT_TRUE(room.Click(SHOP + "BackButton"));
  EXPECT_TRUE(room.Screens().IsINMainMenu());
  EXPECT_FALSE(room.Shows(SHOP + "GunPanel"));
}

// A stand tab builds the tapped item's model on its stand; an item whose model this version's content
// lacks (here a catalogue entry renamed to a model nobody made) leaves the stand empty and says so.
TEST_F(ShopTest, TheStandShowsTheTappedItemsModelOrSaysWhyItCannot) {
  // A locked item puts up its own notice, such as "Opens at level 5", which would stand where this
  // test expects an empty text or the one about the missing preview.
  SetLevel(9);
  // Buggy is the one case without a model. It comes after vehicles that have one, so the stand has
  // to be cleared and not merely left alone.
  const struct {
    int tab;
    std::string id;
    bool modelled;
  } cases[] = {
      {6, "Moto", true},  {6, "Jeep", true},  {6, "MonsterTruck", true}, {6, "Buggy", false},
      {7, "Chick", true}, {8, "Plane", true}, {11, "Horse", true},       {10, "guard_turkey", true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(room.Click(SHOP + "Tab" + std::to_string(c.tab)));
    // The rename has to come after the tab is opened, which fills tempList, and before the row is
    // tapped, when the model is sought by object name. The id stays "Buggy", so Row still finds
    // the item.
    if (!c.modelled) {
      for (data::ShopItem* item : Shop().tempList) {
        if (item->id == c.id) item->gameObject().SetName("Hovercraft");
      }
    }
    ASSERT_TRUE(room.Click(Row(c.id)));
    // Bodyguards on tab 10 have a holder of their own; vehicles, pets and the other cases share
    // shopCarHolder.
    const engine::GameObject* model = (c.tab == 10 ? Shop().guardHolder : Shop().shopCarHolder).Get();
    EXPECT_EQ(model != nullptr, c.modelled) << c.id;
    if (model) {
      // Compared with the catalogue object's name and not with the id, since the name is what
      // picks the model.
      EXPECT_EQ(model->name(), Shop().lastSelectedShopItem->gameObject().name()) << c.id;
    }
    EXPECT_EQ(Notice(), c.modelled ? "" : "No preview of " + c.id + " in this version") << c.id;
  }
  // Going from the vehicles to the pets puts the first pet in the car's place; the bodyguards' tab
  // takes the car away.
  const auto standShows = [&] { return Shop().shopCarHolder ? Shop().shopCarHolder->name() : ""; };
  ASSERT_TRUE(room.Click(SHOP + "Tab6"));
  // Moto is picked first so that the stand holds a chosen model, not just the tab's default, when
  // the next tab has to replace it.
  ASSERT_TRUE(room.Click(Row("Moto")));
  ASSERT_TRUE(room.Click(SHOP + "Tab7"));
  EXPECT_EQ(standShows(), Shop().tempList.front()->gameObject().name());
  ASSERT_TRUE(room.Click(SHOP + "Tab6"));
  ASSERT_TRUE(room.Click(Row("Moto")));
  ASSERT_TRUE(room.Click(SHOP + "Tab10"));
  EXPECT_EQ(standShows(), "");
}

// Every row pictures its item from the shapes of its model, in their colours, inside the icon; a bare
// look has nothing to show.
TEST_F(ShopTest, EveryRowsIconIsDrawnFromItsModelsShapes) {
  engine::Templates& templates = World().Get<engine::Templates>();
  for (int tab = 0; tab < 12; ++tab) {
    ASSERT_TRUE(room.Click(SHOP + "Tab" + std::to_string(tab)));
    // Tabs 2 to 5 hold hats, shoes, eyes and beaks, whose first entry is the bare look.
    const bool looks = tab >= 2 && tab <= 5;
    // Row i pictures tempList[i]: the list on screen and the controller's list must keep the same
    // order.
    for (size_t i = 0; i < Shop().tempList.size(); ++i) {
      const data::ShopItem& item = *Shop().tempList[i];
      const auto* frame = engine::Ui::Find(World(), SHOP + "Items/Row" + std::to_string(i) + "/Icon");
      ASSERT_NE(frame, nullptr) << item.id;
      std::vector<const engine::Widget*> pieces;
      for (const engine::Transform* child : frame->transform().children())
        pieces.push_back(child->gameObject().GetComponent<engine::Widget>());
      // Only the bare look and an item whose template is missing from the content have nothing to show.
      const bool modelled = looks ? i != 0 : templates.Exists(item.gameObject().name());
      // Checked both ways: an item with a model must have pieces, and one without must have none.
      EXPECT_EQ(!pieces.empty(), modelled) << item.id;
      // Icon and pieces are measured at the same resolution, so their rectangles can be compared
      // directly.
      const engine::Rect bounds = engine::Ui::CanvasRect(*frame, engine::Ui::DEFAULT_RESOLUTION);
      for (const engine::Widget* piece : pieces) {
        const engine::Rect rect = engine::Ui::CanvasRect(*piece, engine::Ui::DEFAULT_RESOLUTION);
        // A piece may pass the icon's edge by up to 1.01 units: with an edge at 100, anything from
        // 98.99 up is accepted.
        EXPECT_GE(rect.min.x, bounds.min.x - 1.01f) << item.id;
        EXPECT_LE(rect.max.x, bounds.max.x + 1.01f) << item.id;
        EXPECT_GE(rect.min.y, bounds.min.y - 1.01f) << item.id;
        EXPECT_LE(rect.max.y, bounds.max.y + 1.01f) << item.id;
      }
    }
  }
  // The top hat in the colours of its shapes, one piece each.
  ASSERT_TRUE(room.Click(SHOP + "Tab2"));
  const data::ShopItem* hat = nullptr;
  for (const data::ShopItem* item : Shop().tempList) {
    if (item->id == "TopHat") hat = item;
  }
  ASSERT_NE(hat, nullptr);
  std::vector<engine::Color> drawn;
  for (const engine::Transform* piece :
       engine::Ui::FindObject(World(), Row("TopHat") + "/Icon")->transform().children())
    drawn.push_back(piece->gameObject().GetComponent<engine::Panel>()->color);
  const auto shapes = hat->gameObject().GetComponentsInChildren<engine::ShapeRenderer>(true);
  // The loop below only asks that each shape's colour occurs somewhere, so two shapes of one
  // colour could match a single piece. Comparing the counts closes that gap.
  ASSERT_EQ(drawn.size(), shapes.size());
  for (const engine::ShapeRenderer* shape : shapes) {
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), shape->color), drawn.end());
  }
}

// The menu rooster holds its menu pose still; in the shop it raises its wing to show what is on offer;
// one picked on the characters' tab shows at half speed, so it moves.
TEST_F(ShopTest, TheMenuRoosterStandsStillOnTheMenuShowsTheShopAndAPickedOneMoves) {
  using character::CharacterPose;
  // The lambda returns a value, so it cannot use a fatal assertion; a missing pose is reported and
  // the identity rotation stands in for the wing.
  const auto wing = [&] {
    const auto* pose = Shop().playerShopPreview->GetComponentInChildren<CharacterPose>(true);
    EXPECT_NE(pose, nullptr);
    return pose ? pose->rightWing->localRotation() : engine::Quat::Identity();
  };
  const auto state = [&] { return Shop().playerShopPreview->animator()->GetCurrentState("Menu").name; };
  // Compares the wing before and after one simulated second. Calling it therefore moves the whole
  // room on by that second.
  const auto still = [&] {
    const engine::Quat before = wing();
    room.sim.RunFor(1);
    return engine::Quat::Angle(before, wing()) < 0.01f;
  };
  ASSERT_NE(Shop().playerShopPreview->animator(), nullptr);
  EXPECT_EQ(state(), "MenuShow");
  EXPECT_EQ(Shop().playerShopPreview->animator()->speed, menus::ShopController::MENU_ANIMATION_SPEED);
  EXPECT_TRUE(still());
  // Kept while the shop is still open, to measure later how far the wing drops once the menu pose
  // takes over.
  const engine::Quat showing = wing();

  ASSERT_TRUE(room.Click(SHOP + "BackButton"));
  // One frame for the animator to enter the new state before it is read.
  room.sim.Step();
  EXPECT_EQ(state(), "MenuIdle");
  EXPECT_TRUE(still());
  // A turn of four fifths of SHOW_ANGLE is enough, so the wing need not travel the full angle
  // between the two poses.
  EXPECT_GT(engine::Quat::Angle(showing, wing()), 0.8f * CharacterPose::SHOW_ANGLE);

  SetLevel(2);
  ASSERT_TRUE(room.Click(MAIN + "ShopButton"));
  ASSERT_TRUE(room.Click(SHOP + "Tab1"));
  ASSERT_TRUE(room.Click(Row("RoosterWhite")));
  room.sim.Step();
  ASSERT_EQ(Shop().playerShopPreview->characterId, "RoosterWhite");
  EXPECT_EQ(state(), "MenuShow");
  EXPECT_EQ(Shop().playerShopPreview->animator()->speed, menus::ShopController::PICKED_ANIMATION_SPEED);
  // Only the picked character runs at PICKED_ANIMATION_SPEED; the one shown on opening the shop
  // passed the opposite check above.
  EXPECT_FALSE(still());
  // Leaving, the stored rooster comes back standing still.
  ASSERT_TRUE(room.Click(SHOP + "BackButton"));
  room.sim.Step();
  EXPECT_EQ(Shop().playerShopPreview->characterId, "Rooster");
  EXPECT_EQ(state(), "MenuIdle");
  EXPECT_TRUE(still());
}

}  // namespace
}  // namespace menutest
