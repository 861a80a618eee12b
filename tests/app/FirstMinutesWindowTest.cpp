#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/BotClient.h"
#include "app/MenuWindow.h"
#include "app/WindowedGame.h"
#include "character/CharacterMotor.h"
#include "character/PlayerClothingManager.h"
#include "data/LocalStore.h"
#include "data/ShopItem.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDriver.h"
#include "menus/BaseScreen.h"
#include "menus/PlayerShopPreview.h"
#include "menus/ScreenManager.h"
#include "menus/ShopController.h"
#include "render/Window.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace {

using data::StoreKeys;

const std::string MENU = "Menu/Canvas/";
const std::string MAIN = MENU + "MainMenuScreen/";
const std::string SHOP = MENU + "ShopScreen/";
const std::string STORE = MENU + "StoreScreen/";
const std::string MATCH = "MatchSystems/GameWindow/";

// The hat a rooster shows, empty when none.
std::string HatOn(const engine::GameObject& rooster) {
  const auto* clothing = rooster.GetComponent<character::PlayerClothingManager>();
  const data::ShopItem* hat = clothing ? clothing->lastHat.Get() : nullptr;
  return hat && hat->gameObject().activeInHierarchy() ? hat->id : "";
}

// A person's first minutes with the game, off screen on the simulated clock with one bot in the
// process: everything they do arrives as SDL events in the window's queue, read by the window's own
// frame, as keys, typing and the mouse over the widgets where they are drawn.
class FirstMinutesWindowTest : public apptest::MenuWindow {
 protected:
  static constexpr double PERIOD = 25;

  void SetUp() override {
    app::WindowedOptions options;
    options.period = PERIOD;
    Open(options, "first-minutes.png");
  }

  engine::UiDriver Ui() { return engine::UiDriver(World()); }
  void Run(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / DT); ++frame) game->Frame(DT);
  }

  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  void Key(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.keysym.sym = key;
      Push(event);
      game->Frame(DT);
    }
  }
  void Hold(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    Push(event);
  }
  void TypeText(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text.c_str(), sizeof(event.text.text) - 1);
    Push(event);
    game->Frame(DT);
  }
  void MouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }
  // The mouse moves over the widget where the window draws it and clicks it; false when it is not
  // shown. Each event has its frame, as a hand gives them.
  bool ClickOn(const std::string& path) {
    const engine::Widget* widget = engine::Ui::Find(World(), path);
    if (!widget || !Ui().IsVisible(path)) {
      ADD_FAILURE() << path << " is not shown";
      return false;
    }
    const engine::Vec2 center = World().Get<engine::Ui>().ScreenRect(*widget, game->window().size()).center();
    const int x = static_cast<int>(center.x);
    const int y = game->window().height() - 1 - static_cast<int>(center.y);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    Push(motion);
    game->Frame(DT);
    MouseButton(SDL_MOUSEBUTTONDOWN, x, y);
    game->Frame(DT);
    MouseButton(SDL_MOUSEBUTTONUP, x, y);
    game->Frame(DT);
    return true;
  }
  std::string Text(const std::string& path) { return Ui().TextOf(path); }
  // The row of the shop's current tab that shows this item.
  std::string ShopRow(const std::string& id) {
    for (int i = 0; i < 64; ++i) {
      const std::string row = SHOP + "Items/Row" + std::to_string(i);
      if (Text(row + "/Name") == id) return row;
    }
    ADD_FAILURE() << "no row shows " << id;
    return SHOP + "Items/None";
  }
  engine::KeyValueStore& Store() { return World().Get<engine::KeyValueStore>(); }
};

TEST_F(FirstMinutesWindowTest, StartNameBuyALookQuickPlayFightSeeTheFinalTableAndComeBackToTheMenu) {
  ASSERT_TRUE(RunUntil([&] { return InMainMenu(); }, 10));

  // The nickname: the field's drawn name rubbed out, the new one typed, Return.
  ASSERT_TRUE(ClickOn(MAIN + "NameInput"));
  const size_t drawn = Text(MAIN + "NameInput").size();
  ASSERT_GT(drawn, 0u);
  for (size_t i = 0; i < drawn; ++i) Key(SDLK_BACKSPACE);
  TypeText("Zolotoy");
  Key(SDLK_RETURN);
  EXPECT_EQ(Store().GetString(StoreKeys::PLAYER_NAME), "Zolotoy");

  // Coins for a cap from the coin store, through the purchase dialog; the cap from the hats' tab.
  ASSERT_TRUE(ClickOn(MAIN + "ShopButton"));
  ASSERT_TRUE(ClickOn(SHOP + "BankButton"));
  ASSERT_TRUE(ClickOn(STORE + "Packs/Row0/BuyButton"));
  ASSERT_TRUE(ClickOn("PurchaseDialog/BuyButton"));
  Run(1);
  const int coins = data::LocalStore::currencyBalance(World());
  EXPECT_EQ(coins, data::LocalStore::START_BALANCE + 100);
  ASSERT_TRUE(ClickOn(STORE + "BackButton"));
  ASSERT_TRUE(ClickOn(SHOP + "Tab2"));
  ASSERT_TRUE(ClickOn(ShopRow("Cap")));
  ASSERT_TRUE(ClickOn(SHOP + "BuyButton"));
  EXPECT_EQ(Store().GetString(StoreKeys::HAT), "Cap");
  EXPECT_EQ(Text(SHOP + "ApplyButton"), "Applied");
  EXPECT_LT(data::LocalStore::currencyBalance(World()), coins);
  ASSERT_TRUE(ClickOn(SHOP + "BackButton"));

  // Quick play: a team fight with the bot, our team picked on the joining panel.
  ASSERT_TRUE(ClickOn(MAIN + "TeamFightButton"));
  ASSERT_TRUE(RunUntil([&] { return Ui().IsVisible(MATCH + "TeamSelectionPanel/TeamAButton"); }, 20));
  ASSERT_TRUE(ClickOn(MATCH + "TeamSelectionPanel/TeamAButton"));
  ASSERT_TRUE(RunUntil([&] { return game->player().OurCharacter() != nullptr; }, 10));
  character::CharacterMotor& rooster = *game->player().OurCharacter();
  Run(0.5);
  EXPECT_EQ(rooster.myTeam, core::TeamID::TeamA);
  EXPECT_EQ(World().Get<service::NetworkClient>().Nickname(), "Zolotoy");
  // The bot's client sees our rooster under our name, in our cap.
  const int viewId = rooster.GetComponent<service::NetViewComponent>()->viewId;
  service::NetworkClient& botClient = game->Bot(0).world().Get<service::NetworkClient>();
  ASSERT_TRUE(RunUntil([&] { return botClient.FindView(viewId) != nullptr; }, 10));
  Run(0.5);
  const engine::GameObject& seen = botClient.FindView(viewId)->gameObject();
  EXPECT_EQ(HatOn(seen), "Cap");
  EXPECT_EQ(seen.GetComponent<character::CharacterMotor>()->playerInfo.name, "Zolotoy");

  // The fight: W walks, the held mouse button fires.
  Run(0.5);
  const engine::Vec3 from = rooster.transform().position();
  const weapons::BaseWeaponScript& gun = *rooster.GetComponent<weapons::PlayerWeaponManager>()->CurrentWeapon;
  const int ammo = gun.ammo();
  Hold(SDLK_w, true);
  MouseButton(SDL_MOUSEBUTTONDOWN, 640, 300);
  Run(1);
  MouseButton(SDL_MOUSEBUTTONUP, 640, 300);
  Hold(SDLK_w, false);
  Run(0.2);
  EXPECT_GT(engine::Vec3::Distance(rooster.transform().position(), from), 1.0f);
  EXPECT_LT(gun.ammo(), ammo);

  // The period ends on the final table, whose menu button leads back to the main menu, offline.
  const std::string table = MATCH + "TeamFightFinalTable/";
  ASSERT_TRUE(RunUntil([&] { return Ui().IsVisible(table + "MenuButton"); }, PERIOD + 10));
  EXPECT_FALSE(game->window().mouseCaptured());
  ASSERT_TRUE(RunUntil([&] { return !Ui().IsVisible(table + "Lock"); }, 10));
  ASSERT_TRUE(ClickOn(table + "MenuButton"));
  ASSERT_TRUE(RunUntil([&] { return InMainMenu(); }, 10));
  EXPECT_TRUE(RunUntil([&] { return !World().Get<service::NetworkClient>().IsConnected(); }, 5));
  EXPECT_EQ(Text(MAIN + "NameInput"), "Zolotoy");
  const menus::ShopController* shop = menus::ShopController::instance(World());
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->playerShopPreview.Get(), nullptr);
  EXPECT_EQ(HatOn(shop->playerShopPreview->gameObject()), "Cap");
}

}  // namespace
