/*
 * Checks the stored profile, the wallet, shop items and experience, mostly by comparing what an
 * accessor does with what lies in the key-value store. A MenuWorld provides a fresh store and a
 * scene with the profile, catalogue and wallet. Tests that call LoadScene alone see the state
 * before any frame, whereas OpenMenu also runs the frames in which first-start defaults and the
 * start grant are written. The wallet, experience and event functions take the world as an
 * argument, and the last test checks that two worlds do not mix.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "data/DataModel.h"
#include "data/LocalAnalytics.h"
#include "data/LocalStore.h"
#include "data/MenuWorld.h"
#include "data/ShopItem.h"
#include "data/StatisticsManager.h"
#include "data/StorageController.h"

namespace {

using data::LocalStore;
using data::StorageController;
using datatest::MenuWorld;

// The keys and encodings are the saved format, so changing one would lose players' existing data.
// Some are not plain booleans: SetIsFirstLaunch(false) stores 1, and
// SetHasEverBoughtByRealMoney(true) stores 9. The gun is stored under the player's id, as in
// "P1_gun".
TEST(Profile, EveryWriteLandsUnderItsStoredKey) {
  struct Case {
    const char* key;
    std::function<void(MenuWorld&)> write;
    std::variant<int, std::string> stored;
  };
  const std::vector<Case> cases = {
      {"PlayerName", [](MenuWorld& m) { m.profile().SetPlayerName("Kurt"); }, "Kurt"},
      {"SelectedPlayer", [](MenuWorld& m) { m.profile().SetSelectedPlayer("P1"); }, "P1"},
      {"Hat", [](MenuWorld& m) { m.profile().SetSelectedHat("cap"); }, "cap"},
      {"Eyes", [](MenuWorld& m) { m.profile().SetSelectedEyes("shades"); }, "shades"},
      {"Smile", [](MenuWorld& m) { m.profile().SetSelectedSmile("grin"); }, "grin"},
      {"Shoes", [](MenuWorld& m) { m.profile().SetSelectedShoes("boots"); }, "boots"},
      {"P1_gun", [](MenuWorld& m) { m.profile().SetPlayerSelectedGun("P1", "AK"); }, "AK"},
      {"IsFirstLaunch", [](MenuWorld& m) { m.profile().SetIsFirstLaunch(false); }, 1},
      {"Autoshoot", [](MenuWorld& m) { m.profile().SetAutoshootEnabled(true); }, 1},
      {"IsVibroAllowed", [](MenuWorld& m) { m.profile().SetIsVibroAllowed(false); }, 0},
      {"mult_score", [](MenuWorld& m) { m.profile().IncreaseWinsCount(); }, 1},
      {"AK", [](MenuWorld& m) { m.profile().SetTempWeaponAmmo("AK", 30); }, 30},
      {"Currency", [](MenuWorld& m) { LocalStore::SetCurrencyBalance(77, m.world()); }, 77},
      {"HasEverBoughtByRealMoney",
       [](MenuWorld& m) { LocalStore::SetHasEverBoughtByRealMoney(true, m.world()); }, 9},
      {"PlayerExp", [](MenuWorld& m) { data::DataModel::AddExp(25, m.world()); }, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    MenuWorld menu;
    // No frame is run, so the start grant has not happened. AddExp(25) therefore stores 25, not 26
    // with the starting point on top.
    menu.world().LoadScene("MainMenu");
    c.write(menu);
    if (const int* number = std::get_if<int>(&c.stored)) {
      // The fallback is a value no row expects, so a write under a wrong key cannot pass.
      EXPECT_EQ(menu.store().GetInt(c.key, -12345), *number);
    } else {
      EXPECT_EQ(menu.store().GetString(c.key, "absent"), std::get<std::string>(c.stored));
    }
  }
}

// The flags are not read as "anything but zero". Autoshoot is on at 1 but not at 2, and the
// real-money flag counts at 9 but not at 1. First launch works the other way round: 0 means yes,
// while 1 and 5 mean no. Disabled ads are derived from the same key as the real-money purchase.
TEST(Profile, StoredValuesReadBackByTheirOwnRules) {
  struct Case {
    const char* key;
    int stored;
    std::function<bool(MenuWorld&)> read;
    bool expected;
  };
  auto firstLaunch = [](MenuWorld& m) { return m.profile().IsFirstLaunch(); };
  auto autoshoot = [](MenuWorld& m) { return m.profile().AutoshootEnabled(); };
  auto realMoney = [](MenuWorld& m) { return LocalStore::HasEverBoughtByRealMoney(m.world()); };
  auto adsOff = [](MenuWorld& m) { return LocalStore::isAdsDisabled(m.world()); };
  const std::vector<Case> cases = {
      {"IsFirstLaunch", 0, firstLaunch, true},
      {"IsFirstLaunch", 1, firstLaunch, false},
      {"IsFirstLaunch", 5, firstLaunch, false},
      {"Autoshoot", 1, autoshoot, true},
      {"Autoshoot", 2, autoshoot, false},
      {"HasEverBoughtByRealMoney", 9, realMoney, true},
      {"HasEverBoughtByRealMoney", 1, realMoney, false},
      {"HasEverBoughtByRealMoney", 9, adsOff, true},
      {"HasEverBoughtByRealMoney", 1, adsOff, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    MenuWorld menu;
    menu.world().LoadScene("MainMenu");
    // Written after the scene has loaded, so the accessors pass only if they read the store when
    // called.
    menu.store().SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(menu), c.expected);
  }
}

TEST(Profile, AFreshProfileReadsItsDefaults) {
  MenuWorld menu;
  menu.world().LoadScene("MainMenu");
  StorageController& profile = menu.profile();
  EXPECT_TRUE(profile.IsFirstLaunch());
  EXPECT_FALSE(profile.AutoshootEnabled());
  EXPECT_EQ(profile.SelectedPlayer(), "");
  EXPECT_EQ(profile.SelectedHat(), "");
  EXPECT_EQ(profile.GetPlayerSelectedGun("Rooster"), "");
  // -1 stands for a balance that was never stored, which keeps it apart from a wallet that has
  // been emptied to 0.
  EXPECT_EQ(LocalStore::currencyBalance(menu.world()), -1);
  EXPECT_FALSE(LocalStore::HasEverBoughtByRealMoney(menu.world()));
  EXPECT_EQ(data::DataModel::PlayerExp(menu.world()), 0);
}

// Only a Russian device draws from the Russian list; Ukrainian and an empty language use the
// English one.
TEST(Profile, TheFirstNicknameIsADefaultOfTheDeviceLanguage) {
  struct Case {
    std::string language;
    bool russian;
  };
  for (const Case& c :
       {Case{"English", false}, Case{"Russian", true}, Case{"Ukrainian", false}, Case{"", false}}) {
    SCOPED_TRACE(c.language);
    MenuWorld menu({{"device.language", c.language}});
    menu.world().LoadScene("MainMenu");
    StorageController& profile = menu.profile();
    const std::vector<std::string>& list = c.russian ? profile.RandomNamesRU : profile.RandomNamesEN;
    const std::string name = profile.PlayerName();
    EXPECT_NE(std::find(list.begin(), list.end(), name), list.end()) << name;
    // Reading the name for the first time also stores it, so the second read returns the same name
    // and does not draw again.
    EXPECT_EQ(menu.store().GetString("PlayerName"), name);
    EXPECT_EQ(profile.PlayerName(), name);

    std::set<std::string> drawn;
    // Equality in both directions is checked: no name from outside the list, and none left out.
    // With nine equally likely names, the chance that 300 draws miss a given one is (8/9)^300, far
    // below one in a trillion.
    for (int i = 0; i < 300; ++i) drawn.insert(profile.GetRandoName());
    EXPECT_EQ(drawn, std::set<std::string>(list.begin(), list.end()));
  }
}

TEST(Profile, DefaultNicknameListsHoldSevenEnglishAndNineRussianNames) {
  MenuWorld menu;
  menu.world().LoadScene("MainMenu");
  const StorageController& profile = menu.profile();
  ASSERT_EQ(profile.RandomNamesEN.size(), 7u);
  ASSERT_EQ(profile.RandomNamesRU.size(), 9u);
  EXPECT_EQ(profile.RandomNamesEN.front(), "KoKoKo");
  EXPECT_EQ(profile.RandomNamesEN.back(), "Doodle-Doo");
  EXPECT_EQ(profile.RandomNamesRU.front(), "Петушок");
  EXPECT_EQ(profile.RandomNamesRU.back(), "Chickenator");
}

// A stored name is neither trimmed nor shortened. An empty one counts as not set, so the next read
// supplies a default.
TEST(Profile, AStoredNicknameComesBackUnchangedAndAnEmptyOneIsReplaced) {
  MenuWorld menu;
  menu.world().LoadScene("MainMenu");
  menu.profile().SetPlayerName("  A very long rooster name ");
  EXPECT_EQ(menu.profile().PlayerName(), "  A very long rooster name ");
  menu.profile().SetPlayerName("");
  EXPECT_FALSE(menu.profile().PlayerName().empty());
}

// The default fills in only a missing key. A stored 0 is the player's choice and must survive the
// start.
TEST(Profile, VibrationIsSwitchedOnAtTheFirstFrameOnlyWhenAbsent) {
  MenuWorld fresh;
  fresh.OpenMenu();
  EXPECT_EQ(fresh.store().GetInt("IsVibroAllowed", -1), 1);

  MenuWorld switchedOff;
  // Has to be stored before OpenMenu, as the default is written during the frames that OpenMenu
  // runs.
  switchedOff.store().SetInt("IsVibroAllowed", 0);
  switchedOff.OpenMenu();
  EXPECT_EQ(switchedOff.store().GetInt("IsVibroAllowed", -1), 0);
}

TEST(Profile, OneProfileSurvivesSceneLoadsAndALaterCopyDestroysItself) {
  MenuWorld menu;
  menu.OpenMenu();
  StorageController* first = StorageController::instance(menu.world());
  ASSERT_NE(first, nullptr);
  menu.world().LoadScene("Match");
  menu.Frames(1);
  EXPECT_EQ(StorageController::instance(menu.world()), first);
  // MainMenu creates another StorageController while the first is still alive. Within one frame
  // the newcomer must be gone and the first still be the instance, so pointers to it stay valid.
  menu.world().LoadScene("MainMenu");
  menu.Frames(1);
  EXPECT_EQ(StorageController::instance(menu.world()), first);
  EXPECT_EQ(menu.world().FindObjectsOfType<StorageController>().size(), 1u);
}

TEST(Wallet, AFreshInstallStartsWithTenCoinsAndOneExperiencePoint) {
  MenuWorld menu;
  std::vector<int> raised;
  // Subscribes before the menu opens, since the grant is made during its first frames and would
  // otherwise be missed.
  core::Subscription subscription =
      LocalStore::CurrencyBalanceChanged(menu.world()).Subscribe([&](int balance) {
        raised.push_back(balance);
      });
  menu.OpenMenu();
  EXPECT_EQ(LocalStore::currencyBalance(menu.world()), 10);
  EXPECT_EQ(data::DataModel::PlayerExp(menu.world()), 1);
  // One notification with the final balance is expected, with no earlier one for the unset state.
  EXPECT_EQ(raised, std::vector<int>{10});

  const auto& events = menu.world().Get<data::LocalAnalytics>().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "Currency");
  ASSERT_EQ(events[0].parameters.size(), 1u);
  EXPECT_EQ(events[0].parameters[0].first, "Currency");
  EXPECT_EQ(std::get<int>(events[0].parameters[0].second), 10);
  EXPECT_TRUE(menu.Logged("analytics: Currency Currency=10"));
}

// Without the development flag, three starts leave the balance at 10. With "true" or "1", 9999
// coins come on top at each start: 10009 after the first and 30007 after the third. The experience
// point comes with the one-time grant, so it stays at 1 in all rows.
TEST(Wallet, TheStartGrantComesOnceAndADevelopmentBuildGivesCoinsOnEveryStart) {
  struct Case {
    std::string development;
    int afterFirst;
    int afterThird;
  };
  for (const Case& c :
       {Case{"", 10, 10}, Case{"true", 10 + 9999, 10 + 3 * 9999}, Case{"1", 10 + 9999, 10 + 3 * 9999}}) {
    SCOPED_TRACE(c.development);
    MenuWorld menu({{"game.developmentBuild", c.development}});
    menu.OpenMenu();
    EXPECT_EQ(LocalStore::currencyBalance(menu.world()), c.afterFirst);
    // Going to the empty Match scene and back makes the loader create the wallet again, which
    // counts as a new start. Two rounds plus the first opening make three.
    for (int i = 0; i < 2; ++i) {
      menu.world().LoadScene("Match");
      menu.Frames(1);
      menu.OpenMenu();
    }
    EXPECT_EQ(LocalStore::currencyBalance(menu.world()), c.afterThird);
    EXPECT_EQ(data::DataModel::PlayerExp(menu.world()), 1);
    // One event for each of the three starts, also in the row where no coins were added after the
    // first.
    EXPECT_EQ(menu.world().Get<data::LocalAnalytics>().events().size(), 3u);
  }
}

// The grant depends on the key being absent, not on the player being poor: a stored 0 gets neither
// the coins nor the experience point.
TEST(Wallet, AStoredBalanceIsNeverToppedUp) {
  MenuWorld menu;
  menu.store().SetInt("Currency", 0);
  menu.OpenMenu();
  EXPECT_EQ(LocalStore::currencyBalance(menu.world()), 0);
  EXPECT_EQ(data::DataModel::PlayerExp(menu.world()), 0);
}

// A negative amount is subtracted even below zero: 10 - 25 gives -15. The first INT_MAX still
// fits, giving INT_MAX - 15; the second would overflow and must stop at INT_MAX instead of
// wrapping to a negative balance.
TEST(Wallet, GiveMoneyAddsAnySignAndStopsAtTheIntRange) {
  MenuWorld menu;
  menu.store().SetInt("Currency", 10);
  LocalStore::GiveMoney(-25, menu.world());
  EXPECT_EQ(LocalStore::currencyBalance(menu.world()), -15);
  LocalStore::GiveMoney(INT_MAX, menu.world());
  LocalStore::GiveMoney(INT_MAX, menu.world());
  EXPECT_EQ(LocalStore::currencyBalance(menu.world()), INT_MAX);
}

// A balance equal to the price is enough: 150 buys and leaves 0, 149 is refused and stays 149, and
// 400 leaves 250.
TEST(Wallet, BuyItemPaysWhenTheBalanceCoversThePrice) {
  struct Case {
    int balance;
    bool bought;
    int left;
  };
  for (const Case& c : {Case{150, true, 0}, Case{149, false, 149}, Case{400, true, 250}}) {
    SCOPED_TRACE(c.balance);
    MenuWorld menu;
    menu.store().SetInt("Currency", c.balance);
    data::ShopItem& item = menu.world().CreateObject("Hat").AddComponent<data::ShopItem>();
    item.id = "cowboy";
    item.price = 150;
    int raised = 0;
    core::Subscription subscription =
        LocalStore::CurrencyBalanceChanged(menu.world()).Subscribe([&](int) { ++raised; });
    EXPECT_EQ(LocalStore::BuyItem(item), c.bought);
    EXPECT_EQ(LocalStore::currencyBalance(menu.world()), c.left);
    EXPECT_EQ(item.IsBought(), c.bought);
    // The purchase is recorded under the item's id plus "_". A refusal must not create that key or
    // raise the balance event.
    EXPECT_EQ(menu.store().HasKey("cowboy_"), c.bought);
    EXPECT_EQ(raised, c.bought ? 1 : 0);
  }
}

TEST(Wallet, APurchaseReachesTheStoreFileAtOnce) {
  // The process id in the name keeps test runs at the same time from sharing one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("rooster-data-" + std::to_string(getpid()) + "-purchase.db"))
          .string();
  std::filesystem::remove(path);
  {
    // The inner scope ends both worlds before the file is removed below.
    MenuWorld menu({{"store.path", path}});
    menu.store().SetInt("Currency", 500);
    data::ShopItem& item = menu.world().CreateObject("Gun").AddComponent<data::ShopItem>();
    item.id = "AK";
    item.price = 200;
    ASSERT_TRUE(LocalStore::BuyItem(item));

    // Read by another copy of the program while this one still runs.
    MenuWorld other({{"store.path", path}}, "other");
    // No frame or shutdown comes between the purchase and this read, so BuyItem itself must have
    // written both the item and the payment, 500 - 200 = 300. The key "AK_" is separate from "AK",
    // which holds that gun's ammo.
    EXPECT_EQ(other.store().GetInt("AK_"), 1);
    EXPECT_EQ(other.store().GetInt("Currency"), 300);
  }
  std::filesystem::remove(path);
}

TEST(ShopItem, BoughtByFlagOrFreeAndLockedBelowItsOpeningLevel) {
  MenuWorld menu;
  menu.OpenMenu();
  data::ShopItem& item = menu.world().CreateObject("Hat").AddComponent<data::ShopItem>();
  item.id = "crown";
  item.openingLevel = 3;

  // One point separates the levels: 40 is still level 2 and locked, 41 is level 3 and open, so an
  // item opens on reaching its openingLevel, not after it.
  menu.store().SetInt("PlayerExp", 40);  // level 2
  EXPECT_TRUE(item.IsLocked());
  menu.store().SetInt("PlayerExp", 41);  // level 3
  EXPECT_FALSE(item.IsLocked());

  menu.store().SetInt("PlayerExp", 0);
  // Only a stored 1 means bought. The 2 must be read as not bought, and SetIsBought(true) then
  // replaces it.
  menu.store().SetInt("crown_", 2);
  EXPECT_FALSE(item.IsBought());
  item.SetIsBought(true);
  EXPECT_EQ(menu.store().GetInt("crown_"), 1);
  EXPECT_TRUE(item.IsBought());
  // Experience is back at 0, far below the opening level, so being bought is what unlocks the item
  // here.
  EXPECT_FALSE(item.IsLocked());

  data::ShopItem& gift = menu.world().CreateObject("Gift").AddComponent<data::ShopItem>();
  gift.id = "gift";
  gift.isFreeGood = true;
  gift.openingLevel = 50;
  EXPECT_TRUE(gift.IsBought());
  EXPECT_FALSE(gift.IsLocked());
  // A free item counts as bought from its flag alone, at level 50 too, and asking about it must
  // not leave a purchase in the store.
  EXPECT_FALSE(menu.store().HasKey("gift_"));
}

// Both functions add to the same stored total, 5 + 7 = 12, but DataModel::AddExp does so silently.
// Code that needs listeners to hear of new experience has to go through StatisticsManager.
TEST(Experience, OnlyTheStatisticsManagerRaisesExpChanged) {
  MenuWorld menu;
  int raised = 0;
  core::Subscription subscription =
      data::StatisticsManager::ExpChanged(menu.world()).Subscribe([&] { ++raised; });
  data::DataModel::AddExp(5, menu.world());
  EXPECT_EQ(raised, 0);
  data::StatisticsManager::AddExp(7, menu.world());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(data::DataModel::PlayerExp(menu.world()), 12);
}

TEST(Worlds, TwoWorldsKeepSeparateProfilesWalletsAndEvents) {
  MenuWorld a({{"game.developmentBuild", "1"}}, "a");
  MenuWorld b({}, "b");
  // Listens on b before a opens, so a grant in a that leaked into b's event would be counted.
  int raisedInB = 0;
  core::Subscription subscription =
      LocalStore::CurrencyBalanceChanged(b.world()).Subscribe([&](int) { ++raisedInB; });
  a.OpenMenu();
  a.profile().SetPlayerName("Alpha");
  EXPECT_EQ(raisedInB, 0);
  // Opening a's menu must not give b a profile; b gets its own when its menu opens.
  EXPECT_EQ(StorageController::instance(b.world()), nullptr);

  b.OpenMenu();
  b.profile().SetPlayerName("Bravo");
  // Only a is a development build, so the two balances differ, 10009 against 10, and a shared
  // wallet would fail one of these lines.
  EXPECT_EQ(LocalStore::currencyBalance(a.world()), 10 + 9999);
  EXPECT_EQ(LocalStore::currencyBalance(b.world()), 10);
  EXPECT_EQ(a.profile().PlayerName(), "Alpha");
  EXPECT_EQ(b.profile().PlayerName(), "Bravo");
  EXPECT_EQ(raisedInB, 1);
  EXPECT_NE(LocalStore::instance(a.world()), LocalStore::instance(b.world()));
}

}  // namespace
