#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace menus {

// The desktop's own settings, kept in the key-value store next to the profile and handed to the
// game as world settings, which the match scene reads when it loads:
//   "DesktopKey_<action>" string  the key of a control ("DesktopKey_jump" = "J")  -> "keys.<action>"
//   "MouseSensitivity"    float   look speed factor, MIN_SENSITIVITY to MAX_SENSITIVITY (1)
//                                                                                 -> "input.mouseSensitivity"
//   "SoundVolume"         float   0 to 1 (1), the volume of every sound           -> the world's Audio
//   "WindowMode"          int     0 in a window, 1 on the full screen             -> "window.fullScreen"
class DesktopSettings {
 public:
  static constexpr float MIN_SENSITIVITY = 0.1f;
  static constexpr float MAX_SENSITIVITY = 5.0f;
  static constexpr std::string_view SENSITIVITY_KEY = "MouseSensitivity";
  static constexpr std::string_view VOLUME_KEY = "SoundVolume";
  static constexpr std::string_view WINDOW_MODE_KEY = "WindowMode";
  static constexpr std::string_view SENSITIVITY_SETTING = "input.mouseSensitivity";
  static constexpr std::string_view FULL_SCREEN_SETTING = "window.fullScreen";

  // The controls whose keys can be changed, as the game input names them ("jump").
  static const std::vector<std::string>& Actions();
  static std::string KeyStoreKey(std::string_view action) { return "DesktopKey_" + std::string(action); }

  // The key of an action: the stored one, else the world's setting, else the game's default.
  static std::string Key(engine::World& world, std::string_view action);
  // An empty key is refused (false); a taken key is not: the player may bind two controls together.
  static bool SetKey(engine::World& world, std::string_view action, std::string_view key);
  static float Sensitivity(engine::World& world);
  static void SetSensitivity(engine::World& world, float value);
  static float Volume(engine::World& world);
  static void SetVolume(engine::World& world, float value);
  static bool FullScreen(engine::World& world);
  static void SetFullScreen(engine::World& world, bool fullScreen);

  // Hands every stored value to the world (settings and audio).
  static void Apply(engine::World& world);
};

}  // namespace menus
