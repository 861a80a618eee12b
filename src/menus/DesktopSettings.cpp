/*
 * Keeps the player's desktop options in the key-value store and passes them on to the world's
 * settings and audio. One table pairs each action name with a member of the game input's Keys, and
 * listing, lookup, defaults and Apply all work from it. The sensitivity and volume setters store
 * first and then hand on what their getters read back, so stored and live values obey the same
 * limits.
 */
#include "menus/DesktopSettings.h"

#include <algorithm>
#include <cmath>

#include "controls/GameInputController.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/store/KeyValueStore.h"

namespace menus {

namespace {

using Keys = controls::GameInputController::Keys;

// The member pointer lets one entry pick its key out of any Keys object, such as a fresh one
// holding the defaults.
struct Action {
  std::string name;
  std::string Keys::*key;
};

// Built on the first call and not changed afterwards, so the pointers FindAction returns stay
// valid. A control added here also appears in Actions and is accepted by Key and SetKey.
const std::vector<Action>& ActionTable() {
  static const std::vector<Action> table = {
      {"forward", &Keys::forward},
      {"back", &Keys::back},
      {"left", &Keys::left},
      {"right", &Keys::right},
      {"jump", &Keys::jump},
      {"fire", &Keys::fire},
      {"reload", &Keys::reload},
      {"grenade", &Keys::grenade},
      {"smokeGrenade", &Keys::smokeGrenade},
      {"molotovGrenade", &Keys::molotovGrenade},
      {"vehicle", &Keys::vehicle},
      {"pause", &Keys::pause},
      {"playersList", &Keys::playersList},
      {"zoom", &Keys::zoom},
      {"camera", &Keys::camera},
      {"cameraDistance", &Keys::cameraDistance},
  };
  return table;
}

const Action* FindAction(std::string_view name) {
  for (const Action& action : ActionTable()) {
    if (action.name == name) return &action;
  }
  return nullptr;
}

std::string WorldKeySetting(std::string_view action) {
  return "keys." + std::string(action);
}

// Must run before std::clamp, which lets NaN through because its comparisons are false. Infinity
// also becomes the fallback instead of a limit.
float Finite(float value, float fallback) {
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

const std::vector<std::string>& DesktopSettings::Actions() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Action& action : ActionTable()) all.push_back(action.name);
    return all;
  }();
  return names;
}

std::string DesktopSettings::Key(engine::World& world, std::string_view action) {
  const Action* known = FindAction(action);
  // An unknown action gives an empty text, which SetKey refuses as a key.
  if (!known) return "";
  const std::string fallback = world.Setting(WorldKeySetting(action), Keys{}.*(known->key));
  return world.Get<engine::KeyValueStore>().GetString(KeyStoreKey(action), fallback);
}

bool DesktopSettings::SetKey(engine::World& world, std::string_view action, std::string_view key) {
  if (!FindAction(action) || key.empty()) return false;
  world.Get<engine::KeyValueStore>().SetString(KeyStoreKey(action), key);
  world.SetSetting(WorldKeySetting(action), std::string(key));
  return true;
}

float DesktopSettings::Sensitivity(engine::World& world) {
  const float stored = world.Get<engine::KeyValueStore>().GetFloat(SENSITIVITY_KEY, 1.0f);
  // Limits apply on reading too, since the store may hold a number this class did not write: 9
  // reads as 5, and 0.01 as 0.1.
  return std::clamp(Finite(stored, 1.0f), MIN_SENSITIVITY, MAX_SENSITIVITY);
}

void DesktopSettings::SetSensitivity(engine::World& world, float value) {
  world.Get<engine::KeyValueStore>().SetFloat(
      SENSITIVITY_KEY, std::clamp(Finite(value, 1.0f), MIN_SENSITIVITY, MAX_SENSITIVITY));
  // The setting is text with six decimals: a value of 9 is stored as 5 and handed on as
  // "5.000000".
  world.SetSetting(std::string(SENSITIVITY_SETTING), std::to_string(Sensitivity(world)));
}

float DesktopSettings::Volume(engine::World& world) {
  const float stored = world.Get<engine::KeyValueStore>().GetFloat(VOLUME_KEY, 1.0f);
  return std::clamp(Finite(stored, 1.0f), 0.0f, 1.0f);
}

void DesktopSettings::SetVolume(engine::World& world, float value) {
  world.Get<engine::KeyValueStore>().SetFloat(VOLUME_KEY, std::clamp(Finite(value, 1.0f), 0.0f, 1.0f));
  world.Get<engine::Audio>().SetMasterVolume(Volume(world));
}

bool DesktopSettings::FullScreen(engine::World& world) {
  // Only 1 means full screen; other numbers count as a window.
  return world.Get<engine::KeyValueStore>().GetInt(WINDOW_MODE_KEY) == 1;
}

void DesktopSettings::SetFullScreen(engine::World& world, bool fullScreen) {
  world.Get<engine::KeyValueStore>().SetInt(WINDOW_MODE_KEY, fullScreen ? 1 : 0);
  world.SetSetting(std::string(FULL_SCREEN_SETTING), fullScreen ? "1" : "0");
}

void DesktopSettings::Apply(engine::World& world) {
  engine::KeyValueStore& store = world.Get<engine::KeyValueStore>();
  for (const Action& action : ActionTable()) {
    const std::string key = store.GetString(KeyStoreKey(action.name));
    // Without a stored key the world's own setting stays in force, and Key can still fall back on
    // it.
    if (!key.empty()) world.SetSetting(WorldKeySetting(action.name), key);
  }
  world.SetSetting(std::string(SENSITIVITY_SETTING), std::to_string(Sensitivity(world)));
  world.Get<engine::Audio>().SetMasterVolume(Volume(world));
  // Written only once a mode has been stored, so a world configured otherwise keeps its own value.
  // Sensitivity and volume, by contrast, are handed over even when nothing is stored, as 1.
  if (store.HasKey(WINDOW_MODE_KEY))
    world.SetSetting(std::string(FULL_SCREEN_SETTING), FullScreen(world) ? "1" : "0");
}

}  // namespace menus
