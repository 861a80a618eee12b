#pragma once

namespace data {

// What the menu's shop offers the wallet: a refresh after a coin pack was bought.
class IShop {
 public:
  virtual ~IShop() = default;
  virtual void UpdateAfterIAP() = 0;
};

}  // namespace data
