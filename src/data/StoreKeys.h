#pragma once

#include <string>
#include <string_view>

namespace data {

// Every key of the key-value store. Profiles already on devices are read under these exact
// strings, so none of them ever changes. Values are 32-bit ints or strings; an absent int reads 0
// and an absent string reads empty unless the owner of the key names another default. Composite
// keys are plain concatenations.
struct StoreKeys {
  // Strings: the nickname and the shop ids of the selected character and look.
  static constexpr std::string_view PLAYER_NAME = "PlayerName";
  static constexpr std::string_view SELECTED_PLAYER = "SelectedPlayer";
  static constexpr std::string_view HAT = "Hat";
  static constexpr std::string_view EYES = "Eyes";
  static constexpr std::string_view SMILE = "Smile";
  static constexpr std::string_view SHOES = "Shoes";
  // Ints.
  static constexpr std::string_view CURRENCY = "Currency";  // -1 when absent: the wallet was never set up
  static constexpr std::string_view HAS_EVER_BOUGHT_BY_REAL_MONEY = "HasEverBoughtByRealMoney";  // 9 = yes
  static constexpr std::string_view PLAYER_EXP = "PlayerExp";
  static constexpr std::string_view IS_FIRST_LAUNCH = "IsFirstLaunch";  // 1 once the first launch ran
  static constexpr std::string_view AUTOSHOOT = "Autoshoot";
  static constexpr std::string_view IS_VIBRO_ALLOWED = "IsVibroAllowed";
  static constexpr std::string_view MULT_SCORE = "mult_score";          // multiplayer wins
  static constexpr std::string_view SURVIVAL_SCORE = "survival_score";  // best wave reached, only raised
  static constexpr std::string_view MENU_LAUNCHES_COUNT = "MenuLaunchesCount";
  static constexpr std::string_view NEVER_ASK_RATE = "NeverAskRate";
  // String: the titles of the saved sandbox layouts joined by "|||"; each title is itself a key
  // holding its layout (a title always ends in " game_" and a time, so it meets no fixed key).
  static constexpr std::string_view ALL_GAME_TITLES = "all_game_titles";

  // String: the weapon selected for a character ("P1_gun").
  static std::string SelectedGun(std::string_view characterId) { return std::string(characterId) + "_gun"; }
  // Int: 1 when the catalogue item with that shop id was bought ("AK_").
  static std::string Bought(std::string_view itemId) { return std::string(itemId) + "_"; }
  // Int: 1 when the promotion banner of another game was acted on ("HasTriedG").
  static std::string HasTried(std::string_view gameId) { return "HasTried" + std::string(gameId); }
  // Int: 1 once the coin pack bought in that purchase was credited ("IAP_local.00ab...").
  static std::string CreditedPurchase(std::string_view transactionId) {
    return "IAP_" + std::string(transactionId);
  }
  // Int: the ammunition of a bought weapon is kept under its bare shop id.
  static std::string WeaponAmmo(std::string_view weaponId) { return std::string(weaponId); }
};

}  // namespace data
