#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/IPurchaseService.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace data {

// Local stand-in for the platform's purchase service. Buying asks the player in a window of the game
// ("PurchaseDialog": the product and its price, "BuyButton" and "CancelButton"), unless told to answer by
// itself.
// A bought product gets a fresh transaction id and is written to the pending file before it is
// delivered, and it stays there until the game confirms it, so a purchase the game had no time to
// keep is delivered again at the next Initialize, also after a restart.
//
// The pending file is the world setting "purchases.path", by default the store's file
// ("store.path") with ".purchases" after it; with neither, pending purchases live for the run only.
// It holds one "<transactionId> <productId>" a line; lines that do not read so are dropped with a
// log line, and a file larger than MAX_PENDING such lines is moved aside to "<path>.corrupt".
class LocalPurchaseService : public IPurchaseService {
 public:
  enum class Answer { AskPlayer, Succeed, Fail, Cancel };

  static constexpr std::string_view DIALOG = "PurchaseDialog";
  static constexpr size_t MAX_PENDING = 64;
  static constexpr size_t MAX_ID_LENGTH = 100;
  static constexpr size_t MAX_FILE_BYTES = MAX_PENDING * (2 * MAX_ID_LENGTH + 2);
  // The test store's price list: the game's coin packs.
  struct Price {
    std::string_view productId;
    std::string_view price;
  };
  static constexpr Price PRICES[] = {{"com.roosterarena.100coins", "0.99 USD"},
                                     {"com.roosterarena.300coins", "2.49 USD"},
                                     {"com.roosterarena.1000coins", "6.99 USD"},
                                     {"com.roosterarena.100000coins", "99.99 USD"}};

  explicit LocalPurchaseService(engine::World& world);
  ~LocalPurchaseService() override;
  LocalPurchaseService(const LocalPurchaseService&) = delete;
  LocalPurchaseService& operator=(const LocalPurchaseService&) = delete;

  void Initialize() override;
  void Buy(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  std::string PriceOf(const std::string& productId) const override;

  // How later purchases are answered: by the player in the dialog (the default), or at once.
  void SetAnswer(Answer answer) { answer_ = answer; }
  const std::vector<PurchasedProduct>& pending() const { return pending_; }
  const std::string& path() const { return path_; }

  // Whether an id may be a product or transaction id: 1 to MAX_ID_LENGTH letters, digits, '.', '_', '-'.
  static bool IsValidId(std::string_view id);

 private:
  void Complete(const std::string& productId);
  void Fail(const std::string& productId, const std::string& reason);
  void Cancel(const std::string& productId);
  void CloseDialog();
  std::string NewTransactionId();
  void Load();
  bool Write();

  engine::World& world_;
  std::string path_;
  Answer answer_ = Answer::AskPlayer;
  std::vector<PurchasedProduct> pending_;
  engine::Ref<engine::GameObject> dialog_;
};

}  // namespace data
