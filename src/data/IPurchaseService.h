#pragma once

#include <string>

#include "core/Event.h"

namespace data {

// A product the player paid for, as the purchase service reports it.
struct PurchasedProduct {
  std::string id;             // the store's product id ("com.roosterarena.100coins")
  std::string transactionId;  // unique to this one purchase
};

// The platform's in-app purchase service. Results come later through the events, on the main
// thread. A completed purchase stays pending, and is delivered again at every Initialize, until the
// game confirms that it has kept what the purchase gave.
class IPurchaseService {
 public:
  virtual ~IPurchaseService() = default;

  // Connects to the store: every purchase still pending is delivered again through PurchaseCompleted.
  virtual void Initialize() = 0;
  // Starts buying a product; PurchaseCompleted, PurchaseFailed or PurchaseCancelled follows.
  virtual void Buy(const std::string& productId) = 0;
  // The game has saved what this purchase gave: the service forgets it.
  virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
  // The price the store asks for a product, in the player's currency ("0.99 USD"); empty for a product
  // the store does not sell.
  virtual std::string PriceOf(const std::string& productId) const = 0;

  core::Event<const PurchasedProduct&> PurchaseCompleted;
  core::Event<const std::string& /*productId*/, const std::string& /*reason*/> PurchaseFailed;
  core::Event<const std::string& /*productId*/> PurchaseCancelled;
};

}  // namespace data
