/*
 * Follows a coin purchase from the purchase service through LocalStore to the saved balance. Buy
 * asks the player in a dialog, or uses a preset answer, and a success is kept as pending until the
 * wallet has credited and saved it; only then is it confirmed and dropped. The transaction id is
 * what makes a repeated delivery harmless, so a purchase without one is refused. The tests drive
 * this path through restarts, damaged pending files and a process killed part-way. The service has
 * to be installed before the menu opens, as that is when leftover purchases are delivered.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/IShop.h"
#include "data/LocalPurchaseService.h"
#include "data/LocalStore.h"
#include "data/MenuWorld.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiDriver.h"
#include "support/KilledChild.h"

namespace {

using data::LocalPurchaseService;
using data::LocalStore;
using data::PurchasedProduct;
using datatest::MenuWorld;

namespace fs = std::filesystem;

constexpr size_t TRANSACTION_ID_LENGTH = 22;  // the local service's "local." and 16 hexadecimal digits

// The ending brings its own dot, as in ".100coins"; none is added here.
std::string Product(const std::string& ending) {
  return std::string(LocalStore::PRODUCT_PREFIX) + ending;
}

// The menu with the local purchase service installed before the wallet's first frame.
struct StoreMenu {
  explicit StoreMenu(std::map<std::string, std::string> settings = {}) : menu(std::move(settings)) {
    menu.world().logger().SetMinimumLevel(engine::LogLevel::Debug);  // the "PROD = " line
    auto owned = std::make_unique<LocalPurchaseService>(menu.world());
    // Ownership moves to LocalStore on the next line, so the plain pointer is taken first and must
    // not be deleted here.
    service = owned.get();
    LocalStore::UsePurchaseService(std::move(owned), menu.world());
    // Listening starts before the menu opens, so a pending purchase delivered during opening is
    // counted as well. The lambda holds this, so a StoreMenu must stay where it was built.
    completed = LocalStore::IAPCompleted(menu.world()).Subscribe([this] { ++iapCompleted; });
    menu.OpenMenu();
  }
  int balance() { return LocalStore::currencyBalance(menu.world()); }

  // Members are destroyed in reverse order, so the subscription ends before the counter it writes
  // to and before the world it listens to. Keep menu first and completed last.
  MenuWorld menu;
  LocalPurchaseService* service = nullptr;
  int iapCompleted = 0;
  core::Subscription completed;
};

class TempDir {
 public:
  explicit TempDir(const std::string& name)
      : dir_(fs::temp_directory_path() / ("rooster-coins-" + std::to_string(getpid()) + "-" + name)) {
    // A directory left by an earlier process that had the same id is cleared first, since an old
    // profile would change the balances.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~TempDir() { fs::remove_all(dir_); }
  std::string Path(const std::string& file) const { return (dir_ / file).string(); }

 private:
  fs::path dir_;
};

TEST(CoinStore, EachPackBoughtInTheDialogCreditsItsCoinsAndMarksRealMoney) {
  struct Case {
    std::string product;
    int coins;
  };
  // The credit goes by the product and is not read from the figure in its id. The starter pack
  // adds no coins, yet it still marks real money and raises the completed event.
  const std::vector<Case> cases = {{Product(".100coins"), 100},
                                   {Product(".300coins"), 300},
                                   {Product(".1000coins"), 1000},
                                   {Product(".100000coins"), 10000000},
                                   {Product(".starterpack"), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    StoreMenu store;
    engine::UiDriver driver(store.menu.world());
    ASSERT_FALSE(LocalStore::HasEverBoughtByRealMoney(store.menu.world()));
    store.service->Buy(c.product);
    EXPECT_TRUE(driver.IsVisible("PurchaseDialog"));
    EXPECT_NE(driver.TextOf("PurchaseDialog/Message").find(c.product), std::string::npos);
    EXPECT_EQ(store.balance(), LocalStore::START_BALANCE);  // nothing before the player says yes
    ASSERT_TRUE(driver.Click("PurchaseDialog/BuyButton"));
    store.menu.Frames(1);
    EXPECT_FALSE(driver.IsVisible("PurchaseDialog"));
    EXPECT_EQ(store.balance(), LocalStore::START_BALANCE + c.coins);
    EXPECT_TRUE(LocalStore::HasEverBoughtByRealMoney(store.menu.world()));
    EXPECT_TRUE(LocalStore::isAdsDisabled(store.menu.world()));
    EXPECT_EQ(store.iapCompleted, 1);
    EXPECT_TRUE(store.menu.Logged("PROD = " + c.product));
    EXPECT_TRUE(store.service->pending().empty());  // confirmed once saved
  }
}

TEST(CoinStore, ACancelledOrFailedPurchaseCreditsNothing) {
  enum class Way { CancelButton, ToldToCancel, ToldToFail, SecondWhileDialogOpen };
  for (Way way : {Way::CancelButton, Way::ToldToCancel, Way::ToldToFail, Way::SecondWhileDialogOpen}) {
    SCOPED_TRACE(static_cast<int>(way));
    StoreMenu store;
    engine::UiDriver driver(store.menu.world());
    int cancelled = 0;
    std::vector<std::string> failures;
    // These handlers listen on the service itself, while iapCompleted counts what the wallet
    // announces.
    store.service->PurchaseCancelled.Add([&](const std::string&) { ++cancelled; });
    store.service->PurchaseFailed.Add(
        [&](const std::string& id, const std::string&) { failures.push_back(id); });
    const std::string product = Product(".300coins");
    switch (way) {
      case Way::CancelButton:
        store.service->Buy(product);
        ASSERT_TRUE(driver.Click("PurchaseDialog/CancelButton"));
        EXPECT_EQ(cancelled, 1);
        break;
      case Way::ToldToCancel:
        store.service->SetAnswer(LocalPurchaseService::Answer::Cancel);
        store.service->Buy(product);
        EXPECT_EQ(cancelled, 1);
        break;
      case Way::ToldToFail:
        store.service->SetAnswer(LocalPurchaseService::Answer::Fail);
        store.service->Buy(product);
        EXPECT_EQ(failures, std::vector<std::string>{product});
        break;
      case Way::SecondWhileDialogOpen:
        store.service->Buy(product);
        // Only one dialog can be open. The second Buy fails at once under its own product id, and
        // the first dialog stays up for its Cancel button.
        store.service->Buy(Product(".100coins"));
        EXPECT_EQ(failures, std::vector<std::string>{Product(".100coins")});
        ASSERT_TRUE(driver.Click("PurchaseDialog/CancelButton"));
        break;
    }
    store.menu.Frames(1);
    EXPECT_FALSE(driver.IsVisible("PurchaseDialog"));
    EXPECT_EQ(store.balance(), LocalStore::START_BALANCE);
    EXPECT_FALSE(LocalStore::HasEverBoughtByRealMoney(store.menu.world()));
    EXPECT_EQ(store.iapCompleted, 0);
    // A purchase that did not succeed must leave nothing pending, or the next start would deliver
    // it and credit coins nobody paid for.
    EXPECT_TRUE(store.service->pending().empty());
  }
}

TEST(CoinStore, APurchaseDeliveredTwiceIsCreditedOnce) {
  StoreMenu store;
  std::vector<PurchasedProduct> delivered;
  // The product is copied with its transaction id, so that the same delivery can be replayed
  // exactly below.
  store.service->PurchaseCompleted.Add([&](const PurchasedProduct& p) { delivered.push_back(p); });
  store.service->SetAnswer(LocalPurchaseService::Answer::Succeed);
  store.service->Buy(Product(".1000coins"));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(store.balance(), LocalStore::START_BALANCE + 1000);
  store.service->PurchaseCompleted.Invoke(delivered[0]);  // the store's callback again
  // The repeat arrives by both roads, the service's event and a direct call, and each has to
  // recognise the transaction id. Neither adds coins nor raises the completed event again.
  LocalStore::OnCoinsPackPurchaced(&delivered[0], store.menu.world());
  EXPECT_EQ(store.balance(), LocalStore::START_BALANCE + 1000);
  EXPECT_EQ(store.iapCompleted, 1);
  // A second purchase of the same pack is a new transaction and counts.
  store.service->Buy(Product(".1000coins"));
  EXPECT_EQ(store.balance(), LocalStore::START_BALANCE + 2000);
  // No product, or one without a transaction, gives nothing.
  LocalStore::OnCoinsPackPurchaced(nullptr, store.menu.world());
  const PurchasedProduct anonymous{Product(".100coins"), ""};
  LocalStore::OnCoinsPackPurchaced(&anonymous, store.menu.world());
  EXPECT_EQ(store.balance(), LocalStore::START_BALANCE + 2000);
  // Two real purchases give two events; the replays, the null product and the one without an id
  // add none.
  EXPECT_EQ(store.iapCompleted, 2);
}

class FakeShop : public engine::Component, public data::IShop {
 public:
  void Awake() override { world().RegisterSingleton<data::IShop>(*this); }
  void UpdateAfterIAP() override { ++refreshes; }
  int refreshes = 0;
};

TEST(CoinStore, APurchaseInAMatchIsCreditedAndTheShopRefreshesOnlyInTheMenu) {
  StoreMenu store;
  FakeShop& shop = store.menu.world().CreateObject("Shop").AddComponent<FakeShop>();
  // Without this the shop would go with the menu scene, and an unchanged refresh count in the
  // match would prove nothing.
  store.menu.world().DontDestroyOnLoad(shop.gameObject());
  store.service->SetAnswer(LocalPurchaseService::Answer::Succeed);
  store.service->Buy(Product(".100coins"));
  EXPECT_EQ(shop.refreshes, 1);
  store.menu.world().LoadScene("Match");
  store.service->Buy(Product(".100coins"));
  EXPECT_EQ(shop.refreshes, 1);
  EXPECT_EQ(store.balance(), LocalStore::START_BALANCE + 200);
}

// The purchase service reports a completed purchase without its transaction id: nothing could keep it
// from being credited again, so it is refused with an error line, and nothing changes.
TEST(CoinStore, APurchaseReportedWithoutATransactionIdIsRefusedAndLogged) {
  StoreMenu store;
  FakeShop& shop = store.menu.world().CreateObject("Shop").AddComponent<FakeShop>();
  // The event is raised by hand because a purchase made through Buy gets a transaction id.
  store.service->PurchaseCompleted.Invoke(PurchasedProduct{Product(".1000coins"), ""});
  EXPECT_EQ(store.balance(), LocalStore::START_BALANCE);
  EXPECT_FALSE(LocalStore::HasEverBoughtByRealMoney(store.menu.world()));
  EXPECT_EQ(store.iapCompleted, 0);
  EXPECT_EQ(shop.refreshes, 0);
  int refusals = 0;
  for (const auto& line : store.menu.world().logger().Lines()) {
    // Each comparison adds 1 or 0, so the sum is the number of exact matches. It must be 1: the
    // refusal is logged, and logged once.
    refusals += line.level == engine::LogLevel::Error &&
                line.text == "A purchase without a transaction id is not credited: " + Product(".1000coins");
  }
  EXPECT_EQ(refusals, 1);
  // The next purchase, with its id, is credited as ever.
  store.service->SetAnswer(LocalPurchaseService::Answer::Succeed);
  store.service->Buy(Product(".1000coins"));
  EXPECT_EQ(store.balance(), LocalStore::START_BALANCE + 1000);
  EXPECT_EQ(shop.refreshes, 1);
}

TEST(CoinStore, APendingPurchaseIsDeliveredAfterARestartAndABadPendingFileIsRefused) {
  TempDir dir("restart");
  const std::string path = dir.Path("profile.db");
  {
    // A bare MenuWorld is used because StoreMenu would hand the service to the wallet. Left alone,
    // the purchase stays in the pending file, and the end of the scope closes store and service
    // before the next run opens the same path.
    MenuWorld menu({{"store.path", path}});
    LocalPurchaseService service(menu.world());
    EXPECT_EQ(service.path(), path + ".purchases");
    service.SetAnswer(LocalPurchaseService::Answer::Succeed);
    service.Buy(Product(".300coins"));  // nobody credits it in this run
    ASSERT_EQ(service.pending().size(), 1u);
  }
  {
    std::ofstream(path + ".purchases", std::ios::app) << "no-product\n"
                                                      << "a b c\n"
                                                      << "x/y ../etc\n";
    StoreMenu store({{"store.path", path}});
    EXPECT_TRUE(store.menu.Logged("line 2 of"));
    EXPECT_TRUE(store.menu.Logged("line 4 of"));
    // Bad lines are skipped one by one, so the good first line still brings its 300 coins.
    EXPECT_EQ(store.balance(), LocalStore::START_BALANCE + 300);
    EXPECT_TRUE(store.service->pending().empty());
  }
  StoreMenu again({{"store.path", path}});
  EXPECT_EQ(again.balance(), LocalStore::START_BALANCE + 300);
  // The purchase was confirmed in the run before, so this start delivers nothing and the balance
  // comes from the profile alone.
  EXPECT_EQ(again.iapCompleted, 0);

  // One byte over the limit is enough for the whole file to be set aside unread. The balance
  // survives because it is kept in the profile, not in this file.
  std::ofstream(path + ".purchases", std::ios::trunc)
      << std::string(LocalPurchaseService::MAX_FILE_BYTES + 1, 'x');
  StoreMenu huge({{"store.path", path}});
  EXPECT_TRUE(huge.menu.Logged("moved aside"));
  EXPECT_TRUE(fs::exists(path + ".purchases.corrupt"));
  EXPECT_TRUE(huge.service->pending().empty());
  EXPECT_EQ(huge.balance(), LocalStore::START_BALANCE + 300);
}

// The buyer of the killed-process test: buys the 1000-coin pack over and over until it is killed,
// reporting on the pipe the transaction of each purchase the service delivers, before the wallet
// hears of it.
[[noreturn]] void RunBuyer(const std::string& path, int reportFd) {
  MenuWorld menu({{"store.path", path}});
  // A store that is not kept on disk would make the test meaningless, so the child stops. _exit
  // ends it without running the exit handlers and stream buffers inherited from the parent, and
  // the different codes tell the failures apart.
  if (!menu.store().persistent()) _exit(2);
  auto owned = std::make_unique<LocalPurchaseService>(menu.world());
  LocalPurchaseService& service = *owned;
  service.SetAnswer(LocalPurchaseService::Answer::Succeed);
  // Added before the wallet is connected, so the id is on the pipe before any coins are credited.
  service.PurchaseCompleted.Add([&](const PurchasedProduct& product) {
    if (product.transactionId.size() != TRANSACTION_ID_LENGTH) _exit(3);
    // POSIX keeps pipe writes of up to PIPE_BUF bytes whole, so a kill does not leave half of a
    // 22-byte id in the report.
    if (write(reportFd, product.transactionId.data(), TRANSACTION_ID_LENGTH) != TRANSACTION_ID_LENGTH)
      _exit(4);
  });
  LocalStore::UsePurchaseService(std::move(owned), menu.world());
  menu.OpenMenu();
  for (;;) service.Buy(Product(".1000coins"));
}

TEST(CoinStore, AProcessKilledBetweenPurchaseAndSaveEndsWithEachPackCreditedOnce) {
  constexpr int ROUNDS = 20;
  TempDir dir("killed");
  const std::string path = dir.Path("profile.db");
  // The fixed seed repeats the same delays on each run, though the point the child has reached
  // when it is killed still varies with the machine.
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> delayMicroseconds(0, 60000);
  // Every purchase made so far: those a buyer reported, and those the service still had pending
  // (bought by a buyer killed before it could report them).
  std::set<std::string> purchases;
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(round);
    const std::string report = support::KillAfter([&](int reportFd) { RunBuyer(path, reportFd); },
                                                  std::chrono::microseconds(delayMicroseconds(random)));
    ASSERT_FALSE(HasFailure());
    // The report is cut into pieces of 22 characters and an incomplete tail is ignored: 50
    // characters would give two ids and leave 6 unused.
    for (size_t at = 0; at + TRANSACTION_ID_LENGTH <= report.size(); at += TRANSACTION_ID_LENGTH) {
      purchases.insert(report.substr(at, TRANSACTION_ID_LENGTH));
    }

    MenuWorld restarted({{"store.path", path}});
    auto owned = std::make_unique<LocalPurchaseService>(restarted.world());
    // Moving the unique_ptr passes on ownership but leaves the object where it is, so this
    // reference stays valid after the wallet takes the service.
    LocalPurchaseService& service = *owned;
    ASSERT_LE(service.pending().size(), 1u);  // at most the one the kill interrupted
    // This has to be read before the menu opens, because the wallet then credits and confirms the
    // purchase and the list is emptied.
    for (const PurchasedProduct& p : service.pending()) purchases.insert(p.transactionId);
    LocalStore::UsePurchaseService(std::move(owned), restarted.world());
    restarted.OpenMenu();  // delivers the pending purchase again
    // The balance must match the ids exactly: with 3 known purchases it is the start balance +
    // 3000. A lost purchase would show as 1000 too few, a double credit as 1000 too many.
    ASSERT_EQ(LocalStore::currencyBalance(restarted.world()),
              LocalStore::START_BALANCE + 1000 * static_cast<int>(purchases.size()));
    ASSERT_TRUE(service.pending().empty());
    // A child may be killed before its first purchase. The mark must then still be unset, which is
    // why it is compared with the set and not simply expected.
    ASSERT_EQ(LocalStore::HasEverBoughtByRealMoney(restarted.world()), !purchases.empty());
  }
  // If each child had died before buying, the checks above would have passed without testing
  // anything; this makes such a run fail.
  EXPECT_FALSE(purchases.empty());
}

}  // namespace
