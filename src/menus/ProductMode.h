/*
 * Gives each shop tab a fixed number, from 0 to 11.
 */
#pragma once

namespace menus {

// The shop's tabs.
enum class ProductMode {
  WeaponsCat1 = 0,
  Players = 1,
  Hats = 2,
  Shoes = 3,
  Eyes = 4,
  Smiles = 5,
  Vehicles = 6,
  Pets = 7,
  OtherVehicles = 8,
  WeaponsCat2 = 9,
  Bodyguards = 10,
  Horses = 11,
};

// One above the highest value, Horses; adding a tab means raising it by hand.
inline constexpr int PRODUCT_MODE_COUNT = 12;

}  // namespace menus
