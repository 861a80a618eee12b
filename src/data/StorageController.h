#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {
class KeyValueStore;
}

namespace data {

// The player's profile in the world's key-value store: nickname, selected character, look and
// weapons, and a few switches and counters (keys in StoreKeys). One lives in the menu scene and
// survives scene loads; a copy that comes with a later load of that scene destroys itself.
//
// World settings read on creation:
//   "game.developmentBuild"  "1" or "true" makes a development build: the wallet gives 9999 coins on
//                            every start, the frame-rate overlay is on and the room browser lists
//                            full rooms.
//   "device.language"        the device's system language ("English", "Russian", ...; the
//                            environment's locale when unset, see DeviceLanguage); Russian draws
//                            default nicknames from the Russian list, anything else English.
class StorageController : public engine::Component {
 public:
  static constexpr std::string_view DEVELOPMENT_BUILD_SETTING = "game.developmentBuild";
  static constexpr std::string_view LANGUAGE_SETTING = "device.language";

  // The live profile of the world, or null.
  static StorageController* instance(engine::World& world = engine::World::Current());

  StorageController();

  bool isDevelopmentBuild = false;
  std::vector<std::string> RandomNamesEN;
  std::vector<std::string> RandomNamesRU;

  void Awake() override;
  void Start() override;

  // Get: while the stored nickname is empty a default one is drawn and stored; a stored nickname
  // comes back unchanged.
  std::string PlayerName();
  void SetPlayerName(std::string_view name);
  // A default nickname of the device language's list, drawn uniformly.
  std::string GetRandoName();

  std::string SelectedPlayer() const;
  void SetSelectedPlayer(std::string_view id);
  std::string SelectedHat() const;
  void SetSelectedHat(std::string_view id);
  std::string SelectedEyes() const;
  void SetSelectedEyes(std::string_view id);
  std::string SelectedSmile() const;
  void SetSelectedSmile(std::string_view id);
  std::string SelectedShoes() const;
  void SetSelectedShoes(std::string_view id);

  std::string GetPlayerSelectedGun(std::string_view playerId) const;
  void SetPlayerSelectedGun(std::string_view playerId, std::string_view gunId);

  // True until the first-launch set-up has run (the stored value is inverted: 1 means done).
  bool IsFirstLaunch() const;
  void SetIsFirstLaunch(bool firstLaunch);
  void SetIsVibroAllowed(bool allowed);
  bool AutoshootEnabled() const;
  void SetAutoshootEnabled(bool enabled);
  void IncreaseWinsCount();
  void SetTempWeaponAmmo(std::string_view weaponId, int value);

 private:
  engine::KeyValueStore& store() const;
};

}  // namespace data
