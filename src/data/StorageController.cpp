/*
 * Keeps the player's profile in the world's key-value store and caches none of it, so each getter
 * reads the store again. Awake first claims the world's singleton place, and only the winner
 * survives scene loads and reads the build setting. Start then writes the one default that differs
 * from what an absent key reads as. Switches are kept as ints, and names and selected ids as
 * strings.
 */
#include "data/StorageController.h"

#include "data/LanguageKey.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"

namespace data {

StorageController* StorageController::instance(engine::World& world) {
  return world.Singleton<StorageController>();
}

StorageController::StorageController()
    : RandomNamesEN{"KoKoKo", "General KoKoKo", "Angry Rooster", "Boss",
                    "Zorby",  "Chickenator",    "Doodle-Doo"},
      RandomNamesRU{"Петушок",          "Генерал КоКоКо", "Сержант Кукареку",   "Злой Петух", "Апасный тип",
                    "Перелетный Петух", "Босс",           "Директор курятника", "Chickenator"} {}

void StorageController::Awake() {
  // A copy that fails to register must leave here, or it would also be marked to survive scene
  // loads. Destruction waits for the end of the frame, so the return is what stops the rest of
  // Awake.
  if (!world().RegisterSingleton<StorageController>(*this)) {
    world().Destroy(gameObject());
    return;
  }
  world().DontDestroyOnLoad(gameObject());
  // Only these two exact spellings count; "True" or "yes" leaves the flag false.
  const std::string development = world().Setting(DEVELOPMENT_BUILD_SETTING);
  isDevelopmentBuild = development == "1" || development == "true";
}

void StorageController::Start() {
  // An absent int reads 0, which would mean vibration is off, so a new profile gets 1. Testing for
  // the key instead of the value keeps a stored 0 across later starts.
  if (!store().HasKey(StoreKeys::IS_VIBRO_ALLOWED)) store().SetInt(StoreKeys::IS_VIBRO_ALLOWED, 1);
}

std::string StorageController::PlayerName() {
  // The drawn name is stored before it is read back, so later calls return the same one. Storing
  // an empty name makes the next read draw again.
  if (store().GetString(StoreKeys::PLAYER_NAME).empty()) SetPlayerName(GetRandoName());
  return store().GetString(StoreKeys::PLAYER_NAME);
}

void StorageController::SetPlayerName(std::string_view name) {
  store().SetString(StoreKeys::PLAYER_NAME, name);
}

std::string StorageController::GetRandoName() {
  const bool russian = DeviceLanguage(world()) == SystemLanguage::Russian;
  const std::vector<std::string>& names = russian ? RandomNamesRU : RandomNamesEN;
  // The lists are public and can be emptied; Range would then return 0, an index past the end.
  if (names.empty()) return "";
  // The upper bound is exclusive: seven names give indexes 0 to 6.
  return names[world().random().Range(0, static_cast<int>(names.size()))];
}

std::string StorageController::SelectedPlayer() const {
  return store().GetString(StoreKeys::SELECTED_PLAYER);
}
void StorageController::SetSelectedPlayer(std::string_view id) {
  store().SetString(StoreKeys::SELECTED_PLAYER, id);
}
std::string StorageController::SelectedHat() const {
  return store().GetString(StoreKeys::HAT);
}
void StorageController::SetSelectedHat(std::string_view id) {
  store().SetString(StoreKeys::HAT, id);
}
std::string StorageController::SelectedEyes() const {
  return store().GetString(StoreKeys::EYES);
}
void StorageController::SetSelectedEyes(std::string_view id) {
  store().SetString(StoreKeys::EYES, id);
}
std::string StorageController::SelectedSmile() const {
  return store().GetString(StoreKeys::SMILE);
}
void StorageController::SetSelectedSmile(std::string_view id) {
  store().SetString(StoreKeys::SMILE, id);
}
std::string StorageController::SelectedShoes() const {
  return store().GetString(StoreKeys::SHOES);
}
void StorageController::SetSelectedShoes(std::string_view id) {
  store().SetString(StoreKeys::SHOES, id);
}

std::string StorageController::GetPlayerSelectedGun(std::string_view playerId) const {
  // The key is built from the character id, so each character keeps its own weapon: "P1" reads
  // "P1_gun".
  return store().GetString(StoreKeys::SelectedGun(playerId));
}

void StorageController::SetPlayerSelectedGun(std::string_view playerId, std::string_view gunId) {
  store().SetString(StoreKeys::SelectedGun(playerId), gunId);
}

bool StorageController::IsFirstLaunch() const {
  // An absent key reads 0, so a new profile counts as a first launch without any set-up.
  return store().GetInt(StoreKeys::IS_FIRST_LAUNCH) == 0;
}
void StorageController::SetIsFirstLaunch(bool firstLaunch) {
  store().SetInt(StoreKeys::IS_FIRST_LAUNCH, firstLaunch ? 0 : 1);
}

void StorageController::SetIsVibroAllowed(bool allowed) {
  store().SetInt(StoreKeys::IS_VIBRO_ALLOWED, allowed ? 1 : 0);
}

bool StorageController::AutoshootEnabled() const {
  return store().GetInt(StoreKeys::AUTOSHOOT) == 1;
}
void StorageController::SetAutoshootEnabled(bool enabled) {
  store().SetInt(StoreKeys::AUTOSHOOT, enabled ? 1 : 0);
}

void StorageController::IncreaseWinsCount() {
  // An absent counter reads 0, so the first win stores 1.
  store().SetInt(StoreKeys::MULT_SCORE, store().GetInt(StoreKeys::MULT_SCORE) + 1);
}

void StorageController::SetTempWeaponAmmo(std::string_view weaponId, int value) {
  // Replaces the stored count instead of adding to it: 30 followed by 10 leaves 10.
  store().SetInt(StoreKeys::WeaponAmmo(weaponId), value);
}

engine::KeyValueStore& StorageController::store() const {
  // Reaches the world through the owning object, so no accessor works before the component is
  // attached, the constructor included.
  return world().Get<engine::KeyValueStore>();
}

}  // namespace data
